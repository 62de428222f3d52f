// The table-default lookup: the family columns of each kind of name, and the lookup it runs on the demo database
// by the saved definition, by the plain SELECT, or not at all.
#include "FormTest.h"

#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/vb/App.h"

#include <QFile>

namespace {

// Writing the definitions is left to each test instead of a SetUp, because one of the tests needs
// the file to be absent.
class Def_QConsultaTest : public FormTest {
protected:
    // consultas.qmb in the program folder, with the default definitions.
    void conDefiniciones() {
        // The path and the switch are set before the definitions are saved, so the lookup under
        // test works with the same file.
        gConsulta().gRutaMascaraConsultas = vb::App::path() + "/consultas.qmb";
        gConsulta().gUsarMascarasConsultas = true;
        GrabaMascarasConsultas();
    }
};

}  // namespace

// ColumnasPorTabla rewrites its arguments in place from the table name. The starting values d, k
// and i show which of them a rule replaced: an empty expected item means that it was cleared, and
// an i that it was left alone.
TEST(Def_QConsulta, FamilyColumnsOfEachKindOfName) {
    // The last field is the table name after the call, since a rule may replace it too:
    // TA_COMPROBANTES becomes VT_TA_Cpte. Derived keys are ID plus the end of the name, so
    // V_TA_Cajas gives IDCajas. An override turns V_TA_Bancos into IDBanco, but the lower-case
    // name misses it and keeps IDbanco.
    const struct {
        const char* tabla;
        const char* display;
        const char* clave;
        const char* item;
        const char* tablaFinal;
    } casos[] = {
        {"ma_unidarios", "PATENTE,TIPO_UNIDARIO,MODELO,TIPO", "PATENTE", "MODELO", "ma_unidarios"},
        {"VT_PROVEEDORES", "Razon_Social", "Codigo", "", "VT_PROVEEDORES"},
        {"TA_COMPROBANTES", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"TA_TIPOUNIDARIO", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_TIPOUNIDARIO"},
        {"TA_MARCAUNIDARIO", "DESCRIPCION", "CODIGO", "DESCRIPCION", "TA_MARCAUNIDARIO"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", "MA_CUENTAS"},
        // Derived keys keep the caller's letters; the overrides restore or replace them.
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", "V_TA_Cajas"},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", "V_TA_Bancos"},
        {"v_ta_bancos", "DESCRIPCION", "IDbanco", "", "v_ta_bancos"},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", "V_TA_Tecnicos"},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", "", "V_TA_CPRA_VTA"},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "V_TA_TipoArticulo"},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", "P_TA_Areas"},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", "", "P_TA_Grupos"},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", "P_MA_Empresas"},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", "P_TA_Funciones"},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", "", "TA_Rubros"},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "", "TA_TipoArticulo"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", "V_MA_ARTICULOS"},
        {"ma_articulos", "DESCRIPCION", "IDarticulo", "DESCRIPCION", "ma_articulos"},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD", "ta_codigospostales"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal", "MA_CLIENTES"},
        {"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social", "MA_CONTACTOS"},
        {"ma_vendedores", "Razon_Social", "Codigo", "Razon_Social", "ma_vendedores"},
        {"[MA_CAMIONES]", "nombre", "Codigo", "nombre", "[MA_CAMIONES]"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO", "MV_PROYECTOS"},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION", "MV_EJERCICIOS"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", "", "TA_USUARIOS"},
        // No rule: the caller's columns stay.
        {"MV_ASIENTOS", "d", "k", "i", "MV_ASIENTOS"},
        {"[MA_OTRA]", "d", "k", "i", "[MA_OTRA]"},
        {"VT_OTRA", "d", "k", "i", "VT_OTRA"},
    };
    // The four texts are declared inside the loop because the call changes them; shared ones would
    // carry one table's columns into the next case.
    for (const auto& c : casos) {
        QString tabla = c.tabla, display = "d", clave = "k", item = "i";
        ColumnasPorTabla(tabla, display, clave, item);
        // Joining the four results makes one comparison, so a failure shows all of them together.
        EXPECT_EQ(QStringList({display, clave, item, tabla}).join('|').toStdString(),
                  QStringList({c.display, c.clave, c.item, c.tablaFinal}).join('|').toStdString());
    }
}

// The key is put after the display columns even if it is already among them, which is why PATENTE
// appears twice. The filter is added as it comes, after the blank that follows the table name, so
// a filter that starts with a blank gives two.
TEST(Def_QConsulta, FamilyStatements) {
    const struct {
        const char* tabla;
        const char* where;
        const char* sentencia;
    } casos[] = {
        {"ma_unidarios", "", "select PATENTE,TIPO_UNIDARIO,MODELO,TIPO,PATENTE from ma_unidarios "},
        // The associated-semi filter: two blanks before WHERE.
        {"MA_UNIDARIOS", " WHERE TIPO = 'S' AND PATENTE <> 'AAA111'",
         "select PATENTE,TIPO_UNIDARIO,MODELO,TIPO,PATENTE from MA_UNIDARIOS  WHERE TIPO = 'S' AND PATENTE <> "
         "'AAA111'"},
        {"VT_PROVEEDORES", "", "select Razon_Social,Codigo from VT_PROVEEDORES "},
        {"TA_COMPROBANTES", "", "select Descripcion,Codigo from VT_TA_Cpte "},
    };
    for (const auto& c : casos) {
        QString tabla = c.tabla, display, clave, item;
        // This call has to come first: it fills the empty columns and may change the table, and
        // the statement is built from those results.
        ColumnasPorTabla(tabla, display, clave, item);
        EXPECT_EQ(SentenciaPorTabla(tabla, display, clave, c.where).toStdString(), c.sentencia);
    }
}

TEST_F(Def_QConsultaTest, WithTheDefinitionFileTheSavedDefinitionRunsAndTheFurtherColumnComesBack) {
    conDefiniciones();
    // The handler is queued before the lookup is called, because the dialog runs inside that call
    // and does not return until it is closed.
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        // The TOP 1000 and the nolock hint show that the saved definition ran, as the plain SELECT
        // has neither. The blank added at the end is part of the expected text.
        EXPECT_EQ(
            f.SqlInicial().toStdString(),
            std::string("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION") +
                " ");
        EXPECT_EQ(f.CampoDevuelto, "Codigo");
        // Typing narrows the list to the account Peajes, and key 13, Enter, accepts it.
        d.type(f.CmbSearch(0), "pea");
        d.key(13);
    }));
    QString tabla = "MA_CUENTAS", display, clave, item, where;
    ConsultaPorTabla(tabla, display, clave, item, true, where);
    // The variables that held column names now hold the chosen row's values: the key in clave and
    // the further column in item.
    EXPECT_EQ(clave, "422004");
    EXPECT_EQ(item, "Peajes");
    ASSERT_TRUE(gConsulta().CmpsDevueltos);
    // The collection of returned fields still exists but is empty, so no value is left over in it
    // for a later lookup.
    EXPECT_EQ(gConsulta().CmpsDevueltos->Count(), 0);

    // A name without rule and without definition runs the caller's columns with the caller's filter, even where
    // the plain SELECT is not allowed; cancelling clears both.
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string("select DESCRIPCION,IDFAMILIA from V_TA_FAMILIAS  WHERE IDFAMILIA = 'REP'") + " ");
        // The single row shows that the caller's filter reached the database and not just the text
        // of the statement.
        EXPECT_EQ(f.ListView1.ListItemsCount(), 1);
        // Key 27 is Escape, which closes the dialog without a choice.
        d.key(27);
    }));
    tabla = "V_TA_FAMILIAS";
    display = "DESCRIPCION";
    clave = "IDFAMILIA";
    item = "DESCRIPCION";
    where = " WHERE IDFAMILIA = 'REP'";
    ConsultaPorTabla(tabla, display, clave, item, false, where);
    // On cancel the column names passed in are cleared as well, so a caller can tell an empty key
    // from a choice and does not take IDFAMILIA for a value.
    EXPECT_EQ(clave, "");
    EXPECT_EQ(item, "");
    // Nothing is left in the queue, so both dialogs really opened.
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Def_QConsultaTest, WithoutTheFileThePlainSelectRunsOnlyWhenAllowed) {
    // With the file in place the saved definition would run instead of the plain SELECT, so the
    // test stops here if it exists.
    ASSERT_FALSE(QFile::exists(vb::App::path() + "/consultas.qmb"));
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        // The table name keeps the caller's lower case, and the filter's own leading blank gives
        // the two blanks before WHERE.
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string("select Descripcion,Codigo from ma_cuentas  WHERE TITULO = 1") + " ");
        // An assertion of this kind leaves only the handler when it fails, so the search is not
        // typed into a list that is not the expected one.
        ASSERT_EQ(f.ListView1.ListItemsCount(), 3);
        d.type(f.CmbSearch(0), "EGR");
        d.key(13);
    }));
    QString tabla = "ma_cuentas", display, clave, item, where = " WHERE TITULO = 1";
    ConsultaPorTabla(tabla, display, clave, item, true, where);
    // "EGR" finds the title account whose code is 4, and that code replaces the column name in
    // clave.
    EXPECT_EQ(clave, "4");
    // Only the key comes back: the further column keeps its name.
    EXPECT_EQ(item, "Descripcion");

    // Not allowed: no dialog, the family's names come back.
    display = clave = item = where = "";
    // This table has a family rule, but the plain SELECT is refused by the false argument. No
    // handler is queued, since no dialog is expected.
    tabla = "TA_TIPOUNIDARIO";
    ConsultaPorTabla(tabla, display, clave, item, false, where);
    // The three texts were emptied before the call, so the names seen here come from the table's
    // rule and not from the earlier lookup.
    EXPECT_EQ(QStringList({display, clave, item}).join('|'), "DESCRIPCION|CODIGO|DESCRIPCION");
    EXPECT_EQ(op.pending(), 0);
}
