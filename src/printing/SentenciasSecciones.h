#pragma once
// The statements of the stager's sections, as texts (pure: no database). Every value enters through the literal
// helpers, so a text holding an apostrophe is written whole by the one statement that writes its row. `Clave` is
// the workstation key the staged rows carry; `IdComplemento` a whole number as text.
#include <QString>
#include <optional>

struct ComprobanteEnStaging;

// ---- Header values.
QString SentenciaCAE(const QString& TC, const QString& IdComprobante);
QString SentenciaDescripcionMoneda(const QString& codigo);

// ---- Observations of the voucher: the header ('EN'), the footer ('PP') and the other concepts ('OC', by ID).
QString SentenciaObservacionEncabezado(const QString& Where);
QString SentenciaObservacionPie(const QString& Where);
QString SentenciaOtrosConceptos(const QString& Where);

// ---- Rows of AUX_MV_CPTE.
QString SentenciaFilaEncabezado(const QString& Clave, const ComprobanteEnStaging& c, const QString& Encabezado);
QString SentenciaFilaPie(const QString& Clave, const ComprobanteEnStaging& c, const QString& PieDePagina);
QString SentenciaFilaTitulo(const QString& Clave, const ComprobanteEnStaging& c, const QString& TituloSeccion);
QString SentenciaFilaBlanca(const QString& Clave, const ComprobanteEnStaging& c);
QString SentenciaFilaLotes(const QString& Clave, const ComprobanteEnStaging& c, const QString& TextoLotes);

// One other concept. Columna6 and Columna7 are the amounts as they print ("" for an amount left blank); fechavj
// and NroViaje as they print (a date in the regional form, Null as empty).
struct FilaOtroConcepto {
    QString Observacion;
    QString Columna6, Columna7;
    QString fechavj, NroViaje;
};
QString SentenciaFilaOtroConcepto(const QString& Clave, const ComprobanteEnStaging& c, const FilaOtroConcepto& f);

// ---- Voucher-wide columns, on every row the workstation staged for the voucher.
QString SentenciaActualizaImporteEnLetras(const QString& Clave, const ComprobanteEnStaging& c);
// No observation: the voucher has none ('.').
QString SentenciaActualizaEncabezado(const QString& Clave, const ComprobanteEnStaging& c,
                                     const std::optional<QString>& Observacion);
QString SentenciaActualizaFormaDePago(const QString& Clave, const ComprobanteEnStaging& c, const QString& FormaDePago);

// ---- QR and logo row: replaces the voucher's row whatever workstation staged it.
QString SentenciaBorraQR(const ComprobanteEnStaging& c);
QString SentenciaCotizacion(const QString& fechaLiteral);
