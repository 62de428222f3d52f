#include "data/OrigenReportes.h"

#include "data/DB_Dll.h"

QList<report::Row> OrigenReportesDB::select(const QString& sql) {
    DB_Dll& db = gDB();
    // ORACLE_Dicc leaves the text alone on any connection but Oracle.
    report::AdoDataSource conexion(db.gCnn);
    return conexion.select(db.ORACLE_Dicc(db.SS_TSinonimos(sql)));
}

void InstalaOrigenReportes() { report::setDataSource(std::make_shared<OrigenReportesDB>()); }
