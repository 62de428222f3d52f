// The lookup call on the demo database: the statement it hands the list dialog, the operator's choice through
// real keys, and the object's state afterwards.
#include "ColeccionesPrueba.h"
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

#include <QDir>
#include <QFile>

namespace {

// These tests run the shared lookup object's ConsultaSearch against the demo database and a
// temporary definitions file. Each one sets the object's public fields, queues what the operator
// will do, and only then makes the call, because the dialog is modal and its checks and key
// presses have to run while the call is still in progress. The chosen value, the returned columns
// and the changed reference arguments are read afterwards. CampoDevuelto is cleared by a call, so
// it is set again before the next one.
class Lib_ClsCons3Test : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Lib_ClsCons3& c = gConsulta();
        c.gConnString = gDB().gConnString;
        c.gUsarMascarasConsultas = true;
        // The path is set before the definitions are written, since later tests append to or
        // remove the file at this path and need it to exist.
        c.gRutaMascaraConsultas = tempFile("consultas.qmb");
        GrabaMascarasConsultas();
    }
};

}  // namespace

TEST_F(Lib_ClsCons3Test, ATableWithADefinitionReturnsTheChosenCodeAndItsColumns) {
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = "CODIGO";
    c.UsaCantidades = false;
    auto cmps = Nombres({"DESCRIPCION", "CODIGO"});
    // A second owner of the same collection: the call resets cmps, and only through this pointer
    // can the test still see that the collection itself was emptied.
    auto propia = cmps;
    QString busqueda, where = "TITULO = 0";
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        // The caller's names become the column list in their given order, the condition is wrapped
        // in parentheses, and the table name is trimmed and upper-cased. The last blank is added
        // by the dialog.
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string(
                      "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE  (TITULO = 0)  ORDER BY "
                      "DESCRIPCION") +
                      " ");
        EXPECT_FALSE(f.OrdenarPorLwv);
        EXPECT_EQ(f.CampoBusqueda, "DESCRIPCION");
        EXPECT_EQ(f.CampoDevuelto, "CODIGO");
        EXPECT_EQ(f.FiltroInicial, "se");
        // Title accounts are filtered out.
        EXPECT_EQ(f.ListView1.ListItemsCount(), 14);
        EXPECT_EQ(f.ListView1.SelectedItem()->Text(), "Seguros de unidades");
        // Key 8 is Backspace: two presses take out the initial filter "se", so the search is for
        // "pea" and not "sepea".
        d.key(f.CmbSearch(0), 8);
        d.key(f.CmbSearch(0), 8);
        d.type(f.CmbSearch(0), "pea");
        d.key(13);
    }));
    c.ConsultaSearch(" ma_cuentas ", cmps, "se", busqueda, where);
    EXPECT_EQ(vb::CStr(c.ValorDevuelto), "422004");
    EXPECT_EQ(Textos(c.Valores), QStringList({"Peajes", "422004"}));
    // Even with UsaCantidades off the collection exists, only empty.
    ASSERT_TRUE(c.Cantidades);
    EXPECT_EQ(c.Cantidades->Count(), 0);
    EXPECT_EQ(busqueda, "DESCRIPCION");
    EXPECT_EQ(where, " (TITULO = 0) ");
    // Afterwards: the returned column cleared, the names emptied and the caller's pointer reset, the dialog gone.
    EXPECT_EQ(c.CampoDevuelto, "");
    EXPECT_FALSE(cmps);
    EXPECT_EQ(propia->Count(), 0);
    EXPECT_FALSE(gLib_FrmCons3.Exists());
    // Nothing left pending means the dialog really opened; otherwise the expectations inside the
    // lambda would have been skipped unnoticed.
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_ClsCons3Test, CancelledLookupOfATableWithoutDefinitionBuiltFromItsColumns) {
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = "IDCAJAS";
    c.Checks = true;
    // The object's own collection, passed as the table-default lookup passes it, keeps existing empty.
    c.CmpsDevueltos->Add(vb::Variant(QStringLiteral("DESCRIPCION")));
    auto cmps = c.CmpsDevueltos;
    QString busqueda, where;
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        // The names passed in do not limit this statement: only DESCRIPCION was given, yet CUENTA
        // and IDCAJAS are listed too.
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string("SELECT TOP 1000 CUENTA,DESCRIPCION,IDCAJAS FROM V_TA_CAJAS  ORDER BY DESCRIPCION") + " ");
        EXPECT_TRUE(f.CheckBoxes);
        ASSERT_EQ(f.ListView1.ListItemsCount(), 1);
        EXPECT_EQ(f.ListView1.ListItems(1).SubItems(1), "Caja principal");
        d.key(27);
    }));
    c.ConsultaSearch("V_TA_CAJAS", cmps, "", busqueda, where);
    EXPECT_EQ(vb::CStr(c.ValorDevuelto), "");
    EXPECT_FALSE(c.Valores);
    // Checks lasts for one lookup: the dialog saw it as CheckBoxes, and the call then turned it
    // off.
    EXPECT_FALSE(c.Checks);
    EXPECT_EQ(busqueda, "DESCRIPCION");
    ASSERT_TRUE(c.CmpsDevueltos);
    EXPECT_EQ(c.CmpsDevueltos->Count(), 0);

    // With definitions off, a table that has one is read from its columns; SentenciaOpcional replaces that.
    c.gUsarMascarasConsultas = false;
    c.CampoDevuelto = "CODIGO";
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string("select CODIGO from MA_CUENTAS where CODIGO like '4%'") + " ");
        // This statement has no ORDER BY and the flag is on; in the first test, where the
        // statement carries its own order, it is off.
        EXPECT_TRUE(f.OrdenarPorLwv);
        ASSERT_EQ(f.ListView1.ListItemsCount(), 6);
        d.key(27);
    }));
    std::shared_ptr<vb::Collection> ninguna;
    // The previous call left DESCRIPCION here, which would otherwise be passed on as a search
    // column named by the caller.
    busqueda.clear();
    c.ConsultaSearch("V_TA_CAJAS_X", ninguna, "", busqueda, where,
                     "select CODIGO from MA_CUENTAS where CODIGO like '4%'");
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_ClsCons3Test, ADefinitionWithoutSearchColumnTellsTheOperatorAndChoosesNothing) {
    QFile archivo(gConsulta().gRutaMascaraConsultas);
    ASSERT_TRUE(archivo.open(QIODevice::Append));
    // The last field, the search column, is left empty. Appending keeps the definitions already in
    // the file.
    archivo.write(RegistroMascaraConsulta({"CAJAS", "V_TA_CAJAS", "|DESCRIPCION|", ""}));
    archivo.close();

    Lib_ClsCons3& c = gConsulta();
    // A leftover value is planted so that finding it empty later proves the call cleared it.
    c.ValorDevuelto = vb::Variant(QStringLiteral("anterior"));
    c.CampoDevuelto = "CODIGO";
    std::shared_ptr<vb::Collection> ninguna;
    QString busqueda, where;
    op.answer(ui::vbOK, "Debe configurar la consulta para esta tabla");
    c.ConsultaSearch("V_TA_CAJAS", ninguna, "", busqueda, where);
    // A shown dialog counts as a prompt as well, so a single prompt means the message came up and
    // no list was opened.
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al operador");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbOKOnly | ui::vbInformation);
    EXPECT_TRUE(c.ValorDevuelto.isEmpty());
    EXPECT_EQ(c.CampoDevuelto, "");

    // Named by the caller, the column orders the definition's statement.
    busqueda = "DESCRIPCION";
    c.CampoDevuelto = "DESCRIPCION";
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        EXPECT_EQ(f.SqlInicial().toStdString(),
                  std::string("SELECT TOP 1000 DESCRIPCION FROM V_TA_CAJAS  with(nolock)  ORDER BY DESCRIPCION") + " ");
        d.type(f.CmbSearch(0), "caja");
        d.key(13);
    }));
    c.ConsultaSearch("V_TA_CAJAS", ninguna, "", busqueda, where);
    EXPECT_EQ(vb::CStr(c.ValorDevuelto), "Caja principal");
}

TEST_F(Lib_ClsCons3Test, AGivenSelectTakesTheConditionBeforeItsOrderAndATypedApostropheSearches) {
    // The doubled apostrophe is SQL escaping for O'Brien. With TITULO 0 the row passes the
    // condition, raising the 14 accounts to 15.
    gDB().gCnn.Execute(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('422006', 'Viáticos O''Brien', 0)");
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = "CODIGO";
    std::shared_ptr<vb::Collection> ninguna;
    QString busqueda, where = "TITULO = 0";
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        EXPECT_EQ(
            f.SqlInicial().toStdString(),
            std::string("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE  (TITULO = 0) ORDER BY DESCRIPCION") + " ");
        ASSERT_EQ(f.ListView1.ListItemsCount(), 15);
        // The star stands for any leading text, so "o'br" is found in the middle of "Viáticos
        // O'Brien". Key 116 is F5, which reads the list again with this text.
        d.type(f.CmbSearch(0), "*o'br");
        d.key(f.CmbSearch(0), 116);
        ASSERT_EQ(f.ListView1.ListItemsCount(), 1);
        d.click(f.ListView1, 1);
        d.key(13);
    }));
    c.ConsultaSearch("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS ORDER BY DESCRIPCION", ninguna, "", busqueda, where);
    EXPECT_EQ(vb::CStr(c.ValorDevuelto), "422006");
    // The condition comes back as it was inserted, here with WHERE because the given SELECT had
    // none.
    EXPECT_EQ(where, " WHERE  (TITULO = 0) ");
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_ClsCons3Test, AnUnreadableDefinitionFileGivesTheDefaultStatementAndOneNotice) {
    // A folder where the file should be: it exists and cannot be read.
    const QString ruta = gConsulta().gRutaMascaraConsultas;
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QDir().mkdir(ruta));

    Lib_ClsCons3& c = gConsulta();
    std::shared_ptr<vb::Collection> ninguna;
    // One answer serves two lookups: a second notice would find no answer queued.
    op.answer(ui::vbOK, "No se puede leer el archivo de consultas");
    for (int vez = 1; vez <= 2; ++vez) {
        c.CampoDevuelto = "CODIGO";
        QString busqueda, where = "TITULO = 0";
        op.modal(FormDriver::modal([](FormDriver& d) {
            auto& f = d.form<Lib_FrmCons3>();
            // The statement built from the table's columns, without the saved definition's read hint.
            EXPECT_TRUE(f.SqlInicial().startsWith("SELECT TOP 1000 ")) << f.SqlInicial().toStdString();
            // Only the table, condition and order are compared, leaving the column list free.
            EXPECT_TRUE(f.SqlInicial().contains(" FROM MA_CUENTAS WHERE   (TITULO = 0)  ORDER BY DESCRIPCION"))
                << f.SqlInicial().toStdString();
            EXPECT_GT(f.ListView1.ListItemsCount(), 0);
            d.key(27);
        }));
        c.ConsultaSearch("MA_CUENTAS", ninguna, "", busqueda, where);
        EXPECT_EQ(busqueda, "DESCRIPCION");
    }
    QStringList avisos;
    // The two dialogs are recorded among the prompts too, so only messages are collected.
    for (const ui::Prompt& p : op.prompts())
        if (p.kind == ui::Prompt::Message) avisos << p.title;
    EXPECT_EQ(avisos, QStringList({"Aviso al operador"}));
    EXPECT_EQ(op.pending(), 0);
}
