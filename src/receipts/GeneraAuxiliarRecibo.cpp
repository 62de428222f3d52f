/*
 * Runs the receipt staging through a StagingRecibo object that is built for one call and gone once
 * Ejecuta has answered.
 */
#include "receipts/GeneraAuxiliarRecibo.h"

#include "receipts/StagingRecibo.h"

// Takes its context from DelPuesto and passes the rest on, so both overloads run the same staging.
bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& CuentaFiltro, QStringList& Formulas,
                                       int32_t Copias, int32_t Items) {
    return GeneraAuxiliarRecibo_PagoCobranza(ContextoImpresion::DelPuesto(), TC, Sucursal, Numero, Letra, CuentaFiltro,
                                             Formulas, Copias, Items);
}

bool GeneraAuxiliarRecibo_PagoCobranza(const ContextoImpresion& ctx, const QString& TC, const QString& Sucursal,
                                       const QString& Numero, const QString& Letra, const QString& CuentaFiltro,
                                       QStringList& Formulas, int32_t Copias, int32_t Items) {
    // Of the context only Estacion is used; a false answer goes back unchanged and must stop the
    // caller from printing.
    return StagingRecibo(ctx.Estacion, TC, Sucursal, Numero, Letra, CuentaFiltro, Formulas, Copias, Items).Ejecuta();
}
