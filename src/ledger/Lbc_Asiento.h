#pragma once
// The ledger-rules class: what a journal-entry editor, a voucher registration or a period closing asks before it
// writes journal lines (is the year open, may this date be posted, is this voucher registered, which entry number
// comes next, may this subdiary take this voucher), and the staging of a subdiary printout. It only reads the
// database, except GeneraAuxiliarSubdiarios, which rewrites the user's rows of AUX_SUBDIARIOS in one transaction.
//
// The operations are declared in the order of the class's slots, which is its interface to the rest of the suite
// (slot 23 is the constructor). Optional inputs are std::optional or defaulted; optional outputs are pointers
// (nullptr: not passed). Operations with an error report ask AvisoError under their own name: 4 runs the failing
// statement again, 5 goes on with the next one, anything else returns the answer reached so far.
#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

class Lbc_Asiento {
public:
    // Slot 23. PeriodoActual from the setting "PERIODO"; a missing or non-numeric setting raises to the caller and
    // no object is made.
    Lbc_Asiento();

    // ---- Slots 0 to 22.
    /* 0 */ void UltimoAjuste(QString& fecha, QString& Periodo, vb::Variant& NroAsiento);
    /* 1 */ void EjercicioRango(QString& FhDesde, QString& FhHasta,
                                const std::optional<vb::Variant>& Periodo = std::nullopt);
    /* 2 */ vb::Variant EliminaCarNroAsiento(const QString& QueAsiento, const std::optional<vb::Variant>& Tipo = {},
                                             const std::optional<vb::Variant>& Char = {});
    /* 3 */ bool ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario);
    /* 4 */ bool ValidaSubdiarioTC(const QString& Subdiario, const QString& TC);
    /* 5 */ void DatosComprobante(const QString& TC, QString& Suc, QString& Nro, QString& L,
                                  const QString& Uneg = QString());
    /* 6 */ QString DeterminaLetra(const QString& COND_IVA_CLIEN);
    /* 7 */ bool ValidaComprobante(const QString& TC, const QString& Sucursal, QString& Numero, const QString& letra,
                                   QString& Mensaje, QString* MesOP = nullptr, QString* NroAsiento = nullptr,
                                   QString* FechaAsto = nullptr, const QString& Cuenta = QString(),
                                   QString* PeriodoModif = nullptr);
    /* 8 */ bool ComprobanteEntrada(const QString& TC);
    /* 9 */ bool AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato);
    /* 10 */ bool ValidaTCRegistraciones(const QString& Tipo);
    // Slots 11 and 12 leave their lines open in `lrcsaux` when the caller passes one: the caller closes it
    // (CierraRecordset). Without one the lines are read and closed here.
    /* 11 */ bool ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                      const vb::Variant& TipoReg, const QString& NroAsiento, const QString& MesOP,
                                      const QString& Periodo, const std::optional<vb::Variant>& Proveedor = {},
                                      ado::Recordset* lrcsaux = nullptr);
    /* 12 */ bool ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const std::optional<vb::Variant>& Proveedor = {},
                                     ado::Recordset* lrcsaux = nullptr);
    // lHayError is only ever set, never cleared; the result is always Empty.
    /* 13 */ vb::Variant FechaValidada(const QString& Campo, QString& Mensaje, bool& lHayError);
    // Reads only: two callers asking at once get the same number; the writer of the entry reserves it.
    /* 14 */ int32_t UltimoNumeroAsiento(const vb::Variant& Mes, const std::optional<vb::Variant>& Tipo_Reg = {},
                                         const std::optional<vb::Variant>& Periodo = {});
    /* 15 */ QString FormatDisplayNroAsiento(const vb::Variant& NroAsiento, const QDateTime& fecha);
    /* 16 */ QString FormatNroAsiento(const QString& Nro_Con_Formato);
    /* 17 */ QString FMTNroAsiento(const QString& NroAsiento);
    /* 18 */ bool ValidaEstadoPeriodoActual(QString& Mensaje, vb::Variant* lCierre = nullptr,
                                            vb::Variant* lCancelacion = nullptr, vb::Variant* lNoCreado = nullptr,
                                            const QString& Periodo = QString());
    /* 19 */ QDateTime FechaHastaUltimoPeriodo();
    // No when a limit lies inside, or the range encloses, a year other than lPeriodo; no, with a message, when the
    // range starts after it ends.
    /* 20 */ bool ValidaRangoFechaEjercicio(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                            const std::optional<vb::Variant>& lPeriodo = {});
    // Without QueEjercicio, or with "-1", the year before PeriodoActual (written into QueEjercicio when given).
    /* 21 */ bool EjercicioAnteriorCerrado(QString* QueEjercicio = nullptr);
    /* 22 */ bool ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde,
                                         const QString& NFecha_Hasta);
    // ---- Slots 24 to 31.
    /* 24 */ bool CuentaImputable(const QString& Cuenta);
    // A blank Fecha_Desde becomes "01/01/1990" in the caller's variable.
    /* 25 */ void GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                           const std::optional<vb::Variant>& EsArchivoLegal = {});
    // 0 for a month or year with which no day forms a date.
    /* 26 */ int16_t UltimoDiaMes(const QString& Mes, const QString& Anio);
    /* 27 */ int16_t CalculoDV(const vb::Variant& Cuenta);
    /* 28 */ QString UltimoIDBienDeUso();
    // The caller's recordset comes back closed.
    /* 29 */ bool ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp);
    /* 30 */ QString UltimoIDNovedadBienDeUso(const QString& CodigoBien);
    // The outputs are set only for an account that is neither written off nor blocked.
    /* 31 */ bool ExisteCuentas(const QString& Valor_Buscado, vb::Variant* Tipo = nullptr,
                                vb::Variant* NombreLeido = nullptr, vb::Variant* BiendeUso = nullptr,
                                vb::Variant* Ajustable = nullptr);

private:
    bool ValidaComprobanteAnidado(const QString& TC, const QString& Sucursal, QString& Numero, const QString& letra,
                                  QString& Mensaje, QString& MesOP, QString& NroAsiento, QString& FechaAsto,
                                  const QString& Cuenta, QString& PeriodoModif);
    bool ExisteEnDiario(const QString& rutina, const QString& sql, ado::Recordset* lrcsaux);

    int16_t PeriodoActual = 0;
};
