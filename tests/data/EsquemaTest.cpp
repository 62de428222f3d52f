// Table and column tests and the column addition of DB_Dll.
#include "BaseDemoTest.h"

namespace {

class EsquemaTest : public BaseDemoTest {};

TEST_F(EsquemaTest, TablesAndColumns) {
    DB_Dll& db = gDB();
    EXPECT_TRUE(db.ExisteTablaDB(" ta_usuarios "));
    EXPECT_TRUE(db.ExisteTablaDB("SS_AC_CUENTAS_DIARIO_CCOSTO")) << "a view counts";
    EXPECT_FALSE(db.ExisteTablaDB("MA_UNIDARIOS_NO"));
    EXPECT_TRUE(db.ExisteCampoDB("MA_CUENTAS", " codigoopcional"));
    EXPECT_FALSE(db.ExisteCampoDB("MA_CUENTAS", "ID"));
    EXPECT_FALSE(db.ExisteCampoDB("NO_EXISTE", "ID"));
    // The provider is changed last because it alters the answer for the shared object: MA_CUENTAS
    // has no ID, as the check above showed, yet the answer is now true.
    db.gProveedor = "OraOLEDB.Oracle.1";
    EXPECT_TRUE(db.ExisteCampoDB("MA_CUENTAS", "ID")) << "not asked on Oracle";
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(EsquemaTest, MissingColumnIsAdded) {
    DB_Dll& db = gDB();
    // True does not mean that the column exists. A missing table also gives true, and so does a
    // missing column when the third argument, which allows the addition, is false.
    EXPECT_TRUE(db.VerCampoDB("NO_EXISTE", "ID", true, "INT", true));
    EXPECT_TRUE(db.VerCampoDB("V_TA_DEPOSITO", "ID", false, "INT", true));
    EXPECT_FALSE(db.ExisteCampoDB("V_TA_DEPOSITO", "ID"));
    EXPECT_TRUE(db.VerCampoDB("V_TA_DEPOSITO", "ID", true, "INT", true));
    EXPECT_TRUE(db.ExisteCampoDB("V_TA_DEPOSITO", "ID"));
    // The column was added without a default, so the row read here holds null in it.
    EXPECT_TRUE(consulta("SELECT ID FROM V_TA_DEPOSITO").isNull());

    db.AddField("V_TA_DEPOSITO", "ACTIVO", "INT", false, vb::Variant(int32_t(1)));
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    // The INSERT leaves ACTIVO out, so the 1 read back can come only from the default given to
    // AddField.
    ejecuta("INSERT INTO V_TA_DEPOSITO (CODIGO) VALUES ('   9')");
    EXPECT_EQ(cuenta("SELECT ACTIVO FROM V_TA_DEPOSITO WHERE CODIGO = '   9'"), 1);

    // The ALTER statement's own failure stays in the error list, unreported.
    db.AddField("V_TA_DEPOSITO", "ID", "INT", true);
    EXPECT_GT(db.gCnn.Errors().Count(), 0);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(EsquemaTest, FailuresAreReportedAsVerificaCampos) {
    // Closing the connection makes the query itself fail. After the report the answer is false,
    // the same as for a table that does not exist.
    gDB().gCnn.Close();
    op.answer(ui::vbAbort, "Operation is not allowed when the object is closed.");
    EXPECT_FALSE(gDB().ExisteTablaDB("TA_USUARIOS"));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "ADODB - VerificaCampos Aviso al operador!!! - 5 ");
}

}  // namespace
