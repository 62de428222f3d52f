#pragma once
// The statements of voucher printing, as texts (pure: no database). Every value enters through the literal helpers;
// voucher types in their stored form.
#include <QList>
#include <QString>
#include <QStringList>

// ---- Staging.
// The leading whole number of a text written as the upper bound writes it: a blank before a number that is not
// negative (" 0", " 12", "-3").
QString NumeroConSigno(const QString& texto);
// The whole number at the start of a text, 0 when there is none ("12x" is 12).
int EnteroInicial(const QString& texto);

// The filter of the vouchers to stage, by the first rule that applies: the identity list, the ID list ("Todo":
// IDs alone), else the range (an empty upper bound selects the first voucher alone).
QString FiltroComprobantes(const QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                           const QString& LetraDesde, const QString& IdComplementoDesde,
                           const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                           const QString& IdComplementoHasta, const QList<int>& ListaIds,
                           const QStringList& ListaIdComprobantes, bool Todo);
QString SentenciaComprobantes(const QString& filtro);
// The type of the voucher header of an ID ("Todo" mode).
QString SentenciaTipoDeId(int id);
// Clears a workstation's staged rows.
QString SentenciaBorraEstacion(const QString& clave);
// The filter of one voucher that every section appends to the view it reads.
QString WhereComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                         int IdComplemento);

// ---- Report-file choice (the electronic-voucher test serves the printer too).
QString SentenciaReporte(const QString& clave);
QString SentenciaReportesPagos();
QString SentenciaElectronico(const QString& TC, const QString& IdComprobante);
QString SentenciaUnidadNegocio(const QString& codigo);
QString SentenciaUnidadPorPDV(const QString& pdv);
QString SentenciaUnidadDeComprobante(const QString& TC, const QString& IdComprobante);
QString SentenciaSistemaTipo(const QString& TC);

// ---- Printer settings: the workstation's row, or the general one.
QString SentenciaConfigImpresora(const QString& TC, const QString& Letra, const QString& Usuario, bool General);

// ---- Voucher kind.
QString SentenciaExisteTipo(const QString& TC, const QString& Sistema);
QString SentenciaDescripcionCondIva(const QString& codigo);

// ---- Journal entries of a voucher; `fecha` a date literal, or empty for every date.
QString SentenciaAsientosComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                     const QString& Letra, const QString& fecha);

// ---- Payment breakdown.
QString SentenciaAplicacion(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                            const QString& Letra);
QString SentenciaLineasRecibo(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                              const QString& Letra);
