#include "printing/PasoStaging.h"

#include "data/DB_Dll.h"
#include "platform/suite/ErrorLog.h"

#include <QDateTime>

void OmitePaso(const QString& paso, const QString& detalle) {
    suite::AgregaLineaLog(suite::RutaLogComun(),
                          suite::LineaLogError(QDateTime::currentDateTime(), QStringLiteral("GeneraAuxiliarComprobantes"),
                                               QStringLiteral("Paso omitido (%1): %2").arg(paso, detalle), 5));
}

void EjecutaSentencia(const QString& sql) {
    DB_Dll& db = gDB();
    int32_t afectados = 0;
    db.EjecutaConsultaSQL(sql, afectados);
    if (db.gCnn.Errors().Count() > 0) vb::raise(vb::err::InvalidProcedureCall, db.gCnn.Errors().Item(0).Description);
}
