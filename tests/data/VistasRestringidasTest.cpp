// The restricted views of non-administrators: the rewrite, and the same statements run by such a session on the
// demo database.
#include "BaseDemoTest.h"

#include "data/VistasRestringidas.h"

namespace {

// Holds the rewrite of table names to the SS_ views in two ways: as plain text, and by running the
// statements in a non-administrator's session. One table of cases feeds both tests, so a new case
// is also run on the demo database unless it is an administrator's, a CREATE or has braces. The
// session test logs in by itself, because the open decides whether the user is an administrator,
// and `AbrirRecordset` then applies the rewrite to the statement it is given.
struct Caso {
    const char* sql;
    bool admin, confidencial;
    const char* esperado;
};

// Administrators only lose the @Admin_ mark. For others, names match in any case, but one at the
// end of the text or before a tab stays as it is. A single @Admin_ mark leaves the whole statement
// unrestricted, even removing an SS_ already written, and MV_ASIENTOS without `confidencial`
// leaves its whole statement untouched, MA_CUENTAS included.
const QList<Caso> kCasos = {
    {"SELECT * FROM MA_CUENTAS WHERE TITULO = 0", true, false, "SELECT * FROM MA_CUENTAS WHERE TITULO = 0"},
    {"SELECT * FROM @Admin_MV_ASIENTOS a", true, true, "SELECT * FROM MV_ASIENTOS a"},
    {"SELECT * FROM @admin_ma_cuentas, @ADMIN_V_TA_CAJAS", true, false, "SELECT * FROM ma_cuentas, V_TA_CAJAS"},
    {"SELECT * FROM ma_cuentas WHERE TITULO = 0", false, false, "SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 0"},
    {"SELECT * FROM MA_CUENTAS", false, false, "SELECT * FROM MA_CUENTAS"},
    {"SELECT ma_cuentas.CODIGO FROM (MA_CUENTAS INNER JOIN V_TA_CAJAS ON V_TA_CAJAS.CUENTA = ma_cuentas.CODIGO)", false,
     false,
     "SELECT SS_MA_CUENTAS.CODIGO FROM (SS_MA_CUENTAS INNER JOIN SS_V_TA_CAJAS ON SS_V_TA_CAJAS.CUENTA = "
     "SS_MA_CUENTAS.CODIGO)"},
    {"SELECT * FROM MA_CUENTAS , V_TA_DEPOSITO\tWHERE 1=1", false, false,
     "SELECT * FROM SS_MA_CUENTAS , V_TA_DEPOSITO\tWHERE 1=1"},
    {"SELECT {MA_CUENTAS.CODIGO} FROM (V_TA_FAMILIAS )", false, false,
     "SELECT {SS_MA_CUENTAS.CODIGO} FROM (SS_V_TA_FAMILIAS )"},
    {"SELECT * FROM MA_CUENTAS INNER JOIN MV_ASIENTOS ON CODIGO = CUENTA", false, false,
     "SELECT * FROM MA_CUENTAS INNER JOIN MV_ASIENTOS ON CODIGO = CUENTA"},
    {"SELECT MV_ASIENTOS.CUENTA FROM MV_ASIENTOS WHERE 1=1", false, true,
     "SELECT SS_MV_ASIENTOS.CUENTA FROM SS_MV_ASIENTOS WHERE 1=1"},
    {"SELECT * FROM MA_CUENTAS INNER JOIN @Admin_V_TA_Cajas c ON c.CUENTA = MA_CUENTAS.CODIGO", false, false,
     "SELECT * FROM MA_CUENTAS INNER JOIN V_TA_Cajas c ON c.CUENTA = MA_CUENTAS.CODIGO"},
    {"SELECT * FROM SS_MA_CUENTAS, @ADMIN_MV_ASIENTOS ", false, true, "SELECT * FROM MA_CUENTAS, MV_ASIENTOS "},
    {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE 1=1", false, false,
     "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO WHERE 1=1"},
    {"CREATE VIEW V_X AS SELECT * FROM MA_CUENTAS WHERE TITULO = 1", false, false,
     "CREATE VIEW V_X AS SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 1"},
};

TEST(VistasRestringidasTest, Rewrite) {
    for (const Caso& c : kCasos)
        EXPECT_EQ(SinonimosRestringidos(c.sql, c.admin, c.confidencial).toStdString(), c.esperado) << c.sql;
}

class VistasSesionTest : public BaseDemoTest {
protected:
    // The false leaves the opening of the database to the test, which needs another user.
    VistasSesionTest() : BaseDemoTest(false) {}
};

TEST_F(VistasSesionTest, NonAdministratorSessionRunsEveryRestrictedTable) {
    gGlobales().gUsuarioLogeado = "OPERADOR";
    DB_Dll& db = gDB();
    db.gServidor = "(embebido)";
    db.gDBName = db.gUsuario = db.gUserPassWord = "EMPRESA";
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_FALSE(db.gEsAdmin);
    // Without it a statement naming MV_ASIENTOS would not be rewritten, and the SS_ check below
    // would fail for that table.
    gGlobales().gConfidencialidad = true;

    const QStringList tablas = {
        "MA_CUENTAS",       "V_TA_DEPOSITO",          "MV_ASIENTOS", "V_TA_FAMILIAS", "V_TA_CAJAS",
        "AC_CUENTASDIARIO", "AC_CUENTASDIARIO_CCOSTO"};
    for (const QString& t : tablas) {
        // The WHERE 1=1 puts a blank after the table name; a name that ends the text is not
        // rewritten.
        QString sql = "SELECT COUNT(*) AS N FROM " + t + " WHERE 1=1";
        ado::Recordset rs;
        db.AbrirRecordset(sql, rs);
        // `AbrirRecordset` changes the caller's string, so `sql` now holds the statement that was
        // really run.
        EXPECT_TRUE(sql.contains(" SS_")) << sql.toStdString();
        ASSERT_EQ(rs.State(), ado::adStateOpen) << sql.toStdString();
        // In the demo the restricted view must count as many rows as the table read under its own
        // name.
        EXPECT_EQ(rs.Fields("N").Value(), consulta("SELECT COUNT(*) FROM " + t)) << t.toStdString();
    }
    for (const Caso& c : kCasos) {
        // Administrators' texts were run above; the view text and the ODBC braces are rewrite cases only.
        if (c.admin || QString(c.sql).startsWith("CREATE") || QString(c.sql).contains('{')) continue;
        // Set for each case, since the same text is rewritten differently with and without it.
        gGlobales().gConfidencialidad = c.confidencial;
        // A fresh copy each time, because the open overwrites it.
        QString sql = c.sql;
        ado::Recordset rs;
        db.AbrirRecordset(sql, rs);
        EXPECT_EQ(rs.State(), ado::adStateOpen) << sql.toStdString();
    }
    // A failed open would have asked the operator, so no prompts means none failed.
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
