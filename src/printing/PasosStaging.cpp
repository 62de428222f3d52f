/*
 * Runs the statements of the staging sections one at a time on the shared connection and turns a
 * reported error into a log line and a false result, so that the caller can go on. Row inserts
 * take the same path.
 */
#include "printing/PasosStaging.h"

#include "data/DB_Dll.h"
#include "platform/suite/ErrorLog.h"
#include "printing/ComunImpresion.h"

#include <QDateTime>

void OmitePaso(const QString& paso, const QString& detalle) {
    suite::AgregaLineaLog(suite::RutaLogComun(),
                          suite::LineaLogError(QDateTime::currentDateTime(), QStringLiteral("GeneraAuxiliarComprobantes"),
                                               QStringLiteral("Paso omitido (%1): %2").arg(paso, detalle), 5));
}

bool EjecutaStaging(const QString& paso, const QString& sql, QString* error) {
    DB_Dll& db = gDB();
    int32_t afectados = 0;
    db.EjecutaConsultaSQL(sql, afectados);
    // The connection's error list is the only sign of failure here; the first entry alone is kept.
    if (db.gCnn.Errors().Count() == 0) return true;
    const QString descripcion = db.gCnn.Errors().Item(0).Description;
    if (error) *error = descripcion;
    OmitePaso(paso, descripcion);
    return false;
}

bool InsertaFilaAux(const QString& paso, const QList<CampoValor>& pares, QString* error) {
    // A reference to the shared list: the assignment replaces whatever an earlier insert left in
    // it.
    QList<CampoValor>& lista = gCamposValores();
    lista = pares;
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaValoresInsert(sql, lista, true);
    return EjecutaStaging(paso, sql, error);
}

ClaveFila ClaveDe(const ComprobanteEnStaging& c) {
    return {ClaveEstacion(), c.TC, c.Sucursal + c.Numero + c.Letra, c.IdComplemento};
}
