#include "data/OrigenReportes.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"

QList<report::Row> OrigenReportesDB::select(const QString& sql) {
    DB_Dll& db = gDB();
    QString texto = db.SS_TSinonimos(sql);
    if (db.gCnn.ConnectionString().indexOf(QLatin1String("ORACLE"), 1, Qt::CaseInsensitive) > 0)
        texto = db.ORACLE_Dicc(texto);
    report::AdoDataSource conexion(db.gCnn);
    return conexion.select(texto);
}

void InstalaOrigenReportes() { report::setDataSource(std::make_shared<OrigenReportesDB>()); }
