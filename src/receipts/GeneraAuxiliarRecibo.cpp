#include "receipts/GeneraAuxiliarRecibo.h"

#include "receipts/StagingRecibo.h"

bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& CuentaFiltro, QStringList& Formulas,
                                       int32_t Copias, int32_t Items) {
    return StagingRecibo(TC, Sucursal, Numero, Letra, CuentaFiltro, Formulas, Copias, Items).Ejecuta();
}
