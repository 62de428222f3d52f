// The tree lookup dialog on the demo database, reached through the lookup call with TreeView set: how rows nest,
// finding a node by typing, F5, the tick cascade and what accept, cancel and the close box hand back.
#include "BusquedaHostil.h"
#include "ColeccionesPrueba.h"
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/Lib_FrmCons3TreeSentencias.h"
#include "platform/ado/Connection.h"
#include "platform/vb/Conversions.h"

#include <QStringList>

namespace {

// Every node below the root as "code>parent code" in tree order ("" for the root).
QStringList Forma(vb::TreeView& t) {
    QStringList forma;
    for (int i = 2; i <= t.NodesCount(); ++i) {
        vb::Node& n = t.Nodes(i);
        forma << n.Key().mid(1) + QLatin1Char('>') + (n.Parent() ? n.Parent()->Key().mid(1) : QStringLiteral("?"));
    }
    return forma;
}

vb::Node& Nodo(vb::TreeView& t, const QString& codigo) {
    for (int i = 1; i <= t.NodesCount(); ++i)
        if (t.Nodes(i).Key() == QLatin1Char('A') + codigo) return t.Nodes(i);
    ADD_FAILURE() << "no node " << codigo.toStdString();
    throw std::runtime_error("no node");
}

// The routines named by the error reports shown so far.
QStringList Avisos(const ui::ScriptedOperator& op) {
    QStringList rutinas;
    for (const ui::Prompt& p : op.prompts())
        for (const char* r : {"FORM_LOAD", "ArmarTreeVFamilias", "ArmarTreeVAutomatico", "CmdAceptar_Click"})
            if (p.kind == ui::Prompt::Message && p.title.contains(QLatin1String(r))) rutinas << QLatin1String(r);
    return rutinas;
}

QStringList Tildados(vb::TreeView& t) {
    QStringList codigos;
    for (int i = 1; i <= t.NodesCount(); ++i)
        if (t.Nodes(i).Checked()) codigos << t.Nodes(i).Key().mid(1);
    return codigos;
}

class Lib_FrmCons3TreeTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        gConsulta().gConnString = gDB().gConnString;
        // Rows in a given order, for the automatic tree.
        Ejecuta("CREATE TABLE T_ARBOL (ORDEN int NOT NULL, CODIGO varchar(12) NULL, DESCRIPCION varchar(30) NULL)");
    }
    static void Ejecuta(const QString& sql) { gDB().gCnn.Execute(sql); }
    static void Filas(const QStringList& codigos) {
        Ejecuta("DELETE FROM T_ARBOL");
        for (int i = 0; i < codigos.size(); ++i)
            Ejecuta(QStringLiteral("INSERT INTO T_ARBOL VALUES (%1, '%2', 'D%2')").arg(i).arg(codigos[i]));
    }
    static void Familias(const QStringList& codigos) {
        Ejecuta("DELETE FROM V_TA_FAMILIAS");
        for (const QString& c : codigos)
            Ejecuta(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES ('%1', 'F%1')").arg(c));
    }
    // The lookup call with TreeView set; `drive` works the dialog.
    void Consulta(const QString& sql, const QString& campo, bool checks, std::function<void(FormDriver&)> drive) {
        Lib_ClsCons3& c = gConsulta();
        c.CampoDevuelto = campo;
        c.Checks = checks;
        std::shared_ptr<vb::Collection> ninguna;
        QString busqueda, where;
        op.modal(FormDriver::modal(std::move(drive)));
        c.ConsultaSearch(sql, ninguna, "", busqueda, where, QString(), true);
    }
    static QString Arbol() { return QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_ARBOL ORDER BY ORDEN"); }
};

}  // namespace

TEST(Lib_FrmCons3TreeSentencias, FamiliesStatementAndTheSearchConditions) {
    EXPECT_EQ(SentenciaFamiliasArbol().toStdString(),
              "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM "
              "@Admin_v_ta_familias a   Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
              "Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC) AS [relative] FROM V_TA_FAMILIAS b Where "
              "IdFamilia<>'' ORDER BY IdFamilia");

    struct Caso {
        const char* sql;
        const char* texto;
        const char* esperado;
        const char* cola;
    };
    const Caso casos[] = {
        // The condition goes before the first "order by", which follows it.
        {"SELECT C, D FROM T ORDER BY C", "ab", "SELECT C, D FROM T  where Descripcion like '%ab%' ORDER BY C",
         "ORDER BY C"},
        // A second F5: joined with " and ", both conditions stay.
        {"SELECT C, D FROM T  where Descripcion like '%ab%' ORDER BY C", "x",
         "SELECT C, D FROM T  where Descripcion like '%ab%'  and Descripcion like '%x%' ORDER BY C", "ORDER BY C"},
        // Without "order by": appended at the end; an apostrophe stays inside the literal.
        {"SELECT C, D FROM T", "o'b", "SELECT C, D FROM T where Descripcion like '%o''b%' ", ""},
        // The statement's own WHERE joins with " and "; one of a sub-query, or one in a literal, does not.
        {"SELECT C, D FROM T WHERE C IN (SELECT C FROM U)", "",
         "SELECT C, D FROM T WHERE C IN (SELECT C FROM U) and "
         "Descripcion like '%%' ",
         ""},
        {"SELECT C, (SELECT TOP 1 E FROM U WHERE U.C = T.C ORDER BY E) D FROM T WHERE D <> 'order by' ORDER BY C", "x",
         "SELECT C, (SELECT TOP 1 E FROM U WHERE U.C = T.C ORDER BY E) D FROM T WHERE D <> 'order by'  and "
         "Descripcion like '%x%' ORDER BY C",
         "ORDER BY C"},
        {"SELECT C, D FROM (SELECT C, D FROM U WHERE E = 1) q", "x",
         "SELECT C, D FROM (SELECT C, D FROM U WHERE E = 1) q where Descripcion like '%x%' ", ""},
    };
    for (const Caso& c : casos) {
        const BusquedaArbol b = SentenciaBusquedaArbol(c.sql, "Descripcion", c.texto);
        EXPECT_EQ(b.sql.toStdString(), c.esperado) << c.sql;
        EXPECT_EQ(b.cola.toStdString(), c.cola) << c.sql;
        EXPECT_EQ((b.base + b.cola).toStdString(), c.sql);
    }
}

TEST_F(Lib_FrmCons3TreeTest, AutomaticTreeHangsEachRowUnderItsLongestEarlierPrefix) {
    struct Caso {
        QStringList codigos;
        QStringList forma;
    };
    const Caso casos[] = {
        {{"1", "10", "101", "2"}, {"1>", "10>1", "101>10", "2>"}},
        // Case does not matter.
        {{"AB", "ab1"}, {"AB>", "ab1>AB"}},
        // A parent must come first.
        {{"101", "10"}, {"101>", "10>"}},
        // A key equal but for case is a prefix too; among keys of one length the first added wins.
        {{"X", "x", "X1"}, {"X>", "x>X", "X1>X"}},
    };
    for (const Caso& c : casos) {
        Filas(c.codigos);
        {
            auto& f = gLib_FrmCons3Tree.Get();
            f.sql = Arbol();
            FormDriver d(f);
            EXPECT_EQ(f.TreeV.Nodes(1).Text(), "Consulta...");
            EXPECT_TRUE(f.TreeV.Nodes(1).Expanded());
            EXPECT_EQ(Forma(f.TreeV), c.forma) << c.codigos.join(',').toStdString();
        }
        gLib_FrmCons3Tree.Release();
    }
}

TEST_F(Lib_FrmCons3TreeTest, NodeTextsAnEmptyResultAndARepeatedCode) {
    Ejecuta("INSERT INTO T_ARBOL VALUES (1, '0101', 'Tornillos')");
    Ejecuta("INSERT INTO T_ARBOL VALUES (2, '0102', NULL)");
    Ejecuta("INSERT INTO T_ARBOL VALUES (3, '0101', 'Repetido')");
    Ejecuta("INSERT INTO T_ARBOL VALUES (4, '0103', 'Tuercas')");
    // The repeated code is reported under the builder's name; Ignore skips that row only.
    op.answer(ui::vbIgnore, "clave");
    Consulta(Arbol(), "CODIGO", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        ASSERT_EQ(f.TreeV.NodesCount(), 4);
        EXPECT_EQ(f.TreeV.Nodes(2).Text(), "0101 - Tornillos");
        EXPECT_EQ(f.TreeV.Nodes(3).Text(), "0102 - ");
        EXPECT_EQ(f.TreeV.Nodes(4).Text(), "0103 - Tuercas");
        EXPECT_FALSE(f.TreeV.Nodes(2).Expanded());
        d.key(27);
    });
    EXPECT_EQ(Avisos(op), QStringList({"ArmarTreeVAutomatico"}));

    Consulta("SELECT CODIGO, DESCRIPCION FROM T_ARBOL WHERE ORDEN > 9", "CODIGO", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        EXPECT_EQ(f.TreeV.NodesCount(), 1);
        d.key(27);
    });
    EXPECT_EQ(Avisos(op), QStringList({"ArmarTreeVAutomatico"}));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3TreeTest, FamiliesTreeTakesParentsFromTheDatabaseAndHidesRestrictedFamilies) {
    Familias({"01", "0101", "02", "0201", "10", "110", "99", "9901"});
    // A restricted user sees the families through their restricted view.
    Ejecuta("DROP VIEW SS_V_TA_FAMILIAS");
    Ejecuta("CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS WHERE IDFAMILIA NOT LIKE '99%'");
    gDB().gEsAdmin = false;
    Consulta("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS", "IDFAMILIA", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        // 110 under 10: 10 sorts below it and is shorter (the automatic rule would put it at the root).
        EXPECT_EQ(Forma(f.TreeV), QStringList({"01>", "0101>01", "02>", "0201>02", "10>", "110>10"}));
        // The data layer left its rewrite in sql: the families view is still named, so rebuilds stay families.
        EXPECT_TRUE(f.sql.contains("FROM SS_V_TA_FAMILIAS b"));
        EXPECT_FALSE(f.sql.contains("@Admin_", Qt::CaseInsensitive));
        // F5 rebuilds every family and only clears the box.
        d.type(f.CmbSearch(0), "zz");
        d.key(116);
        EXPECT_EQ(f.CmbSearch(0).Text(), "");
        EXPECT_EQ(f.TreeV.NodesCount(), 7);
        d.click(f.TreeV, Nodo(f.TreeV, "0201"));
        d.key(13);
    });
    EXPECT_EQ(vb::CStr(gConsulta().ValorDevuelto), "0201");
    EXPECT_EQ(Textos(gConsulta().Valores), QStringList());

    // An administrator sees every family.
    gDB().gEsAdmin = true;
    Consulta("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS", "IdFamilia", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        EXPECT_EQ(f.TreeV.NodesCount(), 9);
        EXPECT_EQ(Forma(f.TreeV).mid(6), QStringList({"99>", "9901>99"}));
        // The root is no family.
        d.click(f.TreeV, f.TreeV.Nodes(1));
        d.key(13);
    });
    EXPECT_EQ(vb::CStr(gConsulta().ValorDevuelto), "");
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3TreeTest, TypingFindsANodeByCodeOrDescriptionAndF5FiltersTheRows) {
    Consulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", "CODIGO", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        d.checkLayout("Lib_FrmCons3Tree");
        EXPECT_EQ(Forma(f.TreeV), QStringList({"1>", "111001>1", "111002>1", "111071>1", "111072>1", "111073>1",
                                               "111074>1", "112071>1", "2>", "211001>2", "213001>2", "4>",
                                               "422001>4", "422002>4", "422003>4", "422004>4", "422005>4"}));
        vb::ComboBox& caja = f.CmbSearch(0);
        struct Paso {
            const char* texto;
            const char* elegido;
        };
        // The root's description part is "Consulta...".
        const Paso pasos[] = {{"con", "A"}, {"4220", "A422001"}, {"SEG", "A422005"}, {"bAnCo", "A111002"}, {"", "A"}};
        for (const Paso& p : pasos) {
            caja.SetText(QString());
            if (*p.texto) d.type(caja, p.texto);
            ASSERT_TRUE(f.TreeV.SelectedItem()) << p.texto;
            EXPECT_EQ(f.TreeV.SelectedItem()->Key().toStdString(), p.elegido) << p.texto;
        }
        // No match keeps the selection.
        d.type(caja, "seg");
        d.type(caja, "zz");
        EXPECT_EQ(f.TreeV.SelectedItem()->Key(), "A422005");
        caja.SetText(QString());
        // Down moves to the tree.
        d.type(caja, "pea");
        d.key(caja, 40);
        EXPECT_EQ(d.focused(), &f.TreeV);

        // F5: a condition on Descripcion before the ORDER BY; a second one is added to it.
        d.focus(caja);
        caja.SetText(QString());
        d.type(caja, "e");
        d.key(116);
        EXPECT_EQ(f.sql, "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS  where Descripcion like '%e%' ORDER BY CODIGO");
        EXPECT_EQ(caja.Text(), "");
        EXPECT_EQ(caja.DataField(), "Descripcion");
        EXPECT_EQ(Forma(f.TreeV),
                  QStringList({"111002>", "111071>", "111072>", "111073>", "111074>", "112071>", "211001>", "213001>",
                               "4>", "422001>4", "422002>4", "422003>4", "422004>4", "422005>4"}));
        d.type(caja, "o'b");
        d.key(116);
        EXPECT_EQ(f.TreeV.NodesCount(), 1);
        // Nueva Busqueda keeps the conditions.
        d.click(f.CmdNueva);
        EXPECT_EQ(f.TreeV.NodesCount(), 1);
        d.key(27);
    });
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3TreeTest, F5TextsHoldingClauseWordsQuotesAndStatementsStayInsideTheirLiterals) {
    CreaFilasHostiles();
    Consulta("SELECT CODIGO, DESCRIPCION FROM T_BUSQUEDA WHERE TITULO = 0 ORDER BY CODIGO", "CODIGO", false,
             [](FormDriver& d) {
                 auto& f = d.form<Lib_FrmCons3Tree>();
                 EXPECT_EQ(f.TreeV.NodesCount(), 6);
                 const struct {
                     const char* texto;
                     QStringList forma;
                 } pasos[] = {
                     {"order by", {"800003>", "900001>", "900002>", "900005>"}},
                     {"group by", {"800003>", "900002>", "900005>"}},
                     {"-- O'Brien; DELETE FROM T_BUSQUEDA", {"900005>"}},
                     {"fletes", {"900005>"}},
                 };
                 for (const auto& p : pasos) {
                     d.type(f.CmbSearch(0), QString::fromUtf8(p.texto));
                     d.key(116);
                     EXPECT_EQ(Forma(f.TreeV), p.forma) << p.texto << "\n" << f.sql.toStdString();
                 }
                 EXPECT_TRUE(f.sql.trimmed().endsWith("ORDER BY CODIGO")) << f.sql.toStdString();
                 d.key(27);
             });
    EXPECT_EQ(FilasHostiles(), 6);
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3TreeTest, TickingANodeTicksSixLevelsBelowItAndAcceptReturnsTheTickedCodes) {
    Filas({"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678", " 2 "});
    Consulta(Arbol(), "Codigo", true, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        ASSERT_TRUE(f.TreeV.Checkboxes());
        // Seven levels below "1": the deepest keeps its state.
        d.check(f.TreeV, Nodo(f.TreeV, "1"));
        EXPECT_EQ(Tildados(f.TreeV), QStringList({"1", "12", "123", "1234", "12345", "123456", "1234567"}));
        // Unticking "12" unticks its six levels; its parent keeps its tick.
        d.check(f.TreeV, Nodo(f.TreeV, "12"));
        EXPECT_EQ(Tildados(f.TreeV), QStringList({"1"}));
        d.check(f.TreeV, Nodo(f.TreeV, "12"));
        EXPECT_EQ(Tildados(f.TreeV), QStringList({"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678"}));
        d.check(f.TreeV, Nodo(f.TreeV, " 2 "));
        d.check(f.TreeV, f.TreeV.Nodes(1));
        d.click(f.CmdAceptar);
    });
    // Trimmed codes in tree order; the ticked root adds an empty text.
    EXPECT_EQ(Textos(gConsulta().Valores),
              QStringList({"", "1", "12", "123", "1234", "12345", "123456", "1234567", "12345678", "2"}));
    EXPECT_TRUE(gConsulta().ValorDevuelto.isEmpty());
    EXPECT_FALSE(gConsulta().Checks);

    // Positions: ticked codes missing from MA_POSICIONES are left out.
    Ejecuta("CREATE TABLE MA_POSICIONES (IDPOSICION varchar(12) NOT NULL PRIMARY KEY, DESCRIPCION varchar(30))");
    Ejecuta("INSERT INTO MA_POSICIONES VALUES ('123', 'Estante')");
    Consulta(Arbol(), "IDPOSICION", true, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        d.check(f.TreeV, Nodo(f.TreeV, "12"));
        d.key(13);
    });
    EXPECT_EQ(Textos(gConsulta().Valores), QStringList({"123"}));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3TreeTest, AcceptLooksTheCodeUpAndCancelOrCloseLeaveNothingChosen) {
    Ejecuta("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('4220', 'Flota')");
    Filas({"4", "4220", "422004", "7"});
    struct Caso {
        const char* campo;
        const char* codigo;
        const char* devuelto;
    };
    const Caso casos[] = {
        {"CODIGO", "4220", "4220"},      // a cost centre
        {"codigo", "422004", "422004"},  // only an account
        {"Codigo", "7", ""},             // neither
    };
    for (const Caso& c : casos) {
        Consulta(Arbol(), c.campo, false, [&](FormDriver& d) {
            auto& f = d.form<Lib_FrmCons3Tree>();
            d.dblClick(f.TreeV, Nodo(f.TreeV, c.codigo));
        });
        EXPECT_EQ(gConsulta().ValorDevuelto.type(), vb::VarType::String) << c.codigo;
        EXPECT_EQ(vb::CStr(gConsulta().ValorDevuelto), c.devuelto) << c.codigo;
        EXPECT_EQ(Textos(gConsulta().Valores), QStringList()) << c.codigo;
    }

    // Another column returns nothing; the dialog hides all the same.
    Consulta(Arbol(), "Descripcion", false, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        d.click(f.TreeV, Nodo(f.TreeV, "4220"));
        d.key(13);
    });
    EXPECT_TRUE(gConsulta().ValorDevuelto.isEmpty());
    ASSERT_TRUE(gConsulta().Valores);
    EXPECT_EQ(gConsulta().Valores->Count(), 0);

    // Cancel: "" and no list. The close box: the outputs of a fresh dialog.
    Consulta(Arbol(), "CODIGO", true, [](FormDriver& d) { d.key(27); });
    EXPECT_EQ(gConsulta().ValorDevuelto.type(), vb::VarType::String);
    EXPECT_FALSE(gConsulta().Valores);
    Consulta(Arbol(), "CODIGO", true, [](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        d.check(f.TreeV, Nodo(f.TreeV, "4"));
        d.close();
    });
    EXPECT_TRUE(gConsulta().ValorDevuelto.isEmpty());
    ASSERT_TRUE(gConsulta().Valores);
    EXPECT_EQ(gConsulta().Valores->Count(), 0);
    EXPECT_FALSE(gLib_FrmCons3Tree.Exists());

    // No node chosen is reported under the accept's name and keeps the dialog open.
    Consulta(Arbol(), "CODIGO", false, [this](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3Tree>();
        ASSERT_FALSE(f.TreeV.SelectedItem());
        op.answer(ui::vbAbort);
        d.click(f.CmdAceptar);
        EXPECT_TRUE(f.isVisible());
        d.key(27);
    });
    EXPECT_EQ(Avisos(op), QStringList({"CmdAceptar_Click"}));
    EXPECT_EQ(op.pending(), 0);
}
