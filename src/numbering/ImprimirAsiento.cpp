/*
 * Builds the selection formula for a voucher's journal lines, picks the report layout and hands
 * both to the shared report object. The two builders only compute texts, so they can be used
 * without printing. ImprimirAsiento sets the destination and the entry option on the object before
 * it starts the run, and closes the run afterwards.
 */
#include "numbering/ImprimirAsiento.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "numbering/Comprobantes.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Conversions.h"

namespace {

// SQLValue puts the trimmed value between single quotes, because the formula compares these
// columns as text.
QString texto(const QString& valor) { return vb::CStr(gDB().SQLValue(valor.trimmed(), QStringLiteral("'"))); }

// The journal keeps voucher types right-justified to four characters.
QString tipo(const QString& TC) { return vb::CStr(gDB().SQLValue(TCAlmacenado(TC.trimmed()), QStringLiteral("'"))); }

}  // namespace

QString SeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                         const QString& MesOperativo, const QString& NumeroAsiento, const vb::Variant& Periodo) {
    const QString delComprobante = QStringLiteral("{MV_ASIENTOS.TC} = ") + tipo(TC) +
                                   QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + texto(Sucursal) +
                                   QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + texto(Numero) +
                                   QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + texto(Letra);
    // Periodo is converted to a number for this test only; the formula below takes it as passed.
    // The voucher alone may match lines of several entries; period, month and entry number narrow
    // them to one.
    if (vb::CDbl(Periodo) == 0) return delComprobante;
    // Month and entry number join the formula as bare numbers, without quotes, so both must hold
    // digits whenever Periodo is not 0.
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + vb::CStr(gDB().SQLValue(Periodo, QStringLiteral("'"))) +
           QStringLiteral(" AND ") + delComprobante + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") +
           MesOperativo + QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + NumeroAsiento.trimmed();
}

QString ReporteAsiento(bool ConCentroCosto, bool De80mm) {
    // Cost centres decide first: with both flags true the result is "AsientoCCosto" and the paper
    // width has no effect.
    if (ConCentroCosto) return QStringLiteral("AsientoCCosto");
    return De80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
}

void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                     const QString& MesOperativo, const QString& NumeroAsiento, const vb::Variant& Periodo,
                     bool ConCentroCosto, bool APantalla, bool De80mm) {
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    const QString seleccion = SeleccionAsiento(TC, Sucursal, Numero, Letra, MesOperativo, NumeroAsiento, Periodo);
    impresor.setDestino(APantalla ? impresor.DestinoPantalla() : impresor.DestinoImpresora());
    impresor.setOpcionAsientos(true);
    const QString reporte = ReporteAsiento(ConCentroCosto, De80mm);
    // Only the cost-centre report gets a subreport; the others pass an empty name.
    const QString subreporte = ConCentroCosto ? QStringLiteral("AsientoSueldosCC") : QString();
    const QString empresa = QStringLiteral("EMPRESA = '") + Cfg(QStringLiteral("NOMBRE")) + QLatin1Char('\'');
    impresor.Imprimir(reporte, {QString()}, seleccion, gGlobales().gCadenaDSN, empresa, QStringLiteral("ENQUEMONEDA = '1'"),
                      std::nullopt, std::nullopt, std::nullopt, subreporte, QString(), QString());
    short cierre = 10;
    impresor.CierreImpresion(cierre);
}
