/*
 * Builds a minimal fleet through the shared gDB() connection, and only when the vehicle table is
 * absent. Tables come first, then the views that select from them, then the rows. Plates tie the
 * parts together: a cost centre's DESCRIPCION holds the PATENTE of its vehicle, and the expense
 * lines refer to the centre's CODIGO.
 */
#pragma once
// A small fleet for a database made before the fleet's schema scripts: the tables and views the main window reads,
// with their column sets, and four vehicles with a year of expenses.
#include "data/DB_Dll.h"

// Needs gDB() connected to a database that already has MV_ASIENTOSCCOSTO: the expense view and the
// last inserts use that table, but it is not created here.
inline void CreaFlotaSiFalta() {
    DB_Dll& db = gDB();
    // MA_UNIDARIOS alone decides: where it exists nothing is created or inserted, so a repeated
    // call adds no second set of rows.
    if (db.ExisteTablaDB(QStringLiteral("MA_UNIDARIOS"))) return;
    // A view is a batch of its own.
    const QStringList objetos = QStringLiteral(
        "CREATE TABLE MA_UNIDARIOS (ID int NULL, PATENTE varchar(10) NOT NULL PRIMARY KEY, TIPO_UNIDARIO varchar(4) "
        "NULL, MARCA_UNIDARIO varchar(4) NULL, MODELO varchar(30) NULL, ANIO int NULL, C_VERDE varchar(20) NULL, "
        "VTO_C_VERDE datetime NULL, SEGURO varchar(20) NULL, VTO_SEGURO datetime NULL, VTV varchar(20) NULL, VTO_VTV "
        "datetime NULL, Tipo char(1) NULL, Disponible bit NULL)\n"
        "CREATE TABLE TA_CCOSTO (CODIGO varchar(10) NOT NULL PRIMARY KEY, DESCRIPCION varchar(50) NULL)\n"
        "CREATE VIEW VT_UNIDARIOS AS SELECT PATENTE, MODELO, Tipo, ID FROM MA_UNIDARIOS\n"
        "CREATE VIEW VT_CCOSTOS_GASTOS AS SELECT a.ID AS CODIGO, a.FECHA AS fecha, c.DESCRIPCION, a.IMPORTE AS importe, "
        "a.CUENTA AS Cuenta_Principal, 'CJA' AS tc, '0001000000011' AS COMPROBANTE FROM MV_ASIENTOSCCOSTO a INNER JOIN "
        "TA_CCOSTO c ON a.CCOSTO = c.CODIGO WHERE c.CODIGO LIKE 'V%'\n"
        "CREATE VIEW MA_UNIDARIOS_VENCIMIENTO AS SELECT PATENTE, MODELO, VTO_SEGURO, VTO_C_VERDE, VTO_VTV FROM "
        "MA_UNIDARIOS").split(QLatin1Char('\n'));
    // Runs in list order, one statement per Execute; a line break inside a statement would cut it
    // in two at the split.
    for (const QString& o : objetos) db.gCnn.Execute(o);
    // Plain inserts can share one batch, so this text is not split. V001 gets three lines, 1000
    // and 250.5 debit and 100 credit, a balance of 1150.5; V002 gets one of 80. V003 has no
    // expenses and vehicle 4 no cost centre, which covers the empty cases. Only vehicle 1 has
    // expiry dates.
    db.gCnn.Execute(QStringLiteral(
        "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, Tipo, VTO_SEGURO, VTO_C_VERDE, VTO_VTV) VALUES (1, 'AA123BB', "
        "'Scania R450', 'T', '20240110', '20250101', '20240615')\n"
        "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, Tipo) VALUES (2, 'AB456CD', 'Helvetica 3 ejes', 'S')\n"
        "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, Tipo) VALUES (3, 'RTV512', 'Mercedes 1114', 'C')\n"
        "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, Tipo) VALUES (4, 'AC789EF', 'Iveco Stralis', 'T')\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V001', 'AA123BB')\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V002', 'AB456CD')\n"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V003', 'RTV512')\n"
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, CUENTA, [DEBE-HABER], IMPORTE, CCOSTO) VALUES ('20240105', '5110', 'D', "
        "1000, 'V001')\n"
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, CUENTA, [DEBE-HABER], IMPORTE, CCOSTO) VALUES ('20240305', '5120', 'D', "
        "250.5, 'V001')\n"
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, CUENTA, [DEBE-HABER], IMPORTE, CCOSTO) VALUES ('20240402', '5110', 'H', "
        "100, 'V001')\n"
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, CUENTA, [DEBE-HABER], IMPORTE, CCOSTO) VALUES ('20240601', '5130', 'D', "
        "80, 'V002')"));
}
