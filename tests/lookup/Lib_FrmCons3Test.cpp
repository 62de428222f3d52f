// The list lookup dialog offscreen on the demo database, opened as the lookup object opens it (public variables
// set, shown modally) and driven with real keys and clicks.
#include "BusquedaHostil.h"
#include "ColeccionesPrueba.h"
#include "FormTest.h"
#include "QStringGtest.h"

#include "data/DB_Dll.h"
#include "lookup/AnchosColumnas.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>

namespace {

const QString kCuentas = QStringLiteral(
    "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE  (TITULO = 0)  ORDER BY DESCRIPCION");

QString Seleccionada(Lib_FrmCons3& f) {
    vb::ListItem* item = f.ListView1.SelectedItem();
    return item ? item->Text() : QStringLiteral("(ninguna)");
}

vb::Variant Valor(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}

class Lib_FrmCons3Test : public FormTest {
protected:
    // The dialog with the settings the shared lookup object hands every list lookup.
    static Lib_FrmCons3& dialogo() {
        Lib_FrmCons3& f = gLib_FrmCons3.Get();
        Lib_ClsCons3& c = gConsulta();
        f.StkNivel1 = c.StkNivel1;
        f.StkNivel2 = c.StkNivel2;
        f.StkNivel3 = c.StkNivel3;
        f.StkNivel4 = c.StkNivel4;
        f.MuestraStock = c.MuestraStock;
        f.CfgUsaConsultaLIKE = c.UsaConsultaLike();
        f.gConnString = gDB().gConnString;
        return f;
    }

    // Shows the dialog modally, as the lookup object does, while `drive` works it; then unloads it.
    Lib_FrmCons3& muestra(std::function<void(FormDriver&, Lib_FrmCons3&)> drive) {
        Lib_FrmCons3& f = gLib_FrmCons3.Get();
        op.modal(FormDriver::modal([&](FormDriver& d) { drive(d, d.form<Lib_FrmCons3>()); }));
        f.Show(vb::vbModal);
        FormDriver::settle();
        return f;
    }
};

}  // namespace

TEST_F(Lib_FrmCons3Test, OpensOnTheStatementAndTheKeyboardWalksToTheChosenCode) {
    Lib_FrmCons3& f = dialogo();
    f.sql = kCuentas;
    f.CampoDevuelto = "CODIGO";
    f.CmpsDevueltos = Nombres({"DESCRIPCION", "CODIGO"});
    f.FiltroInicial = "ca";
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        // Every row, one column and one search box per result column, the box standing over its column.
        ASSERT_EQ(f.ListView1.ListItemsCount(), 14);
        EXPECT_EQ(f.ListView1.ListItems(1).Text(), "Banco Nación cuenta corriente");
        EXPECT_EQ(f.ListView1.ListItems(1).SubItems(1), "111002");
        EXPECT_EQ(f.ListView1.ColumnHeadersCount(), 2);
        EXPECT_EQ(f.ListView1.ColumnHeaders(2).Text(), "CODIGO");
        EXPECT_EQ(f.CmbSearch(1).DataField(), "CODIGO");
        EXPECT_TRUE(f.CmbSearch(1).Visible());
        EXPECT_EQ(f.CmbSearch(1).Left(), f.ListView1.ColumnHeaders(2).Left());
        EXPECT_EQ(f.CmbSearch(1).TabIndex(), f.CmbSearch(0).TabIndex() + 1);
        // A varchar(15) column is 15 "X" wide in the dialog's font.
        EXPECT_EQ(f.ListView1.ColumnHeaders(2).Width(), f.TextWidth(QString(15, 'X')));
        EXPECT_EQ(f.TablaConsulta(), "MA_CUENTAS");
        EXPECT_EQ(f.SqlInicial(), kCuentas + " ");
        // The initial filter positioned the list.
        EXPECT_EQ(Seleccionada(f), "Caja");

        // Typing in the second box positions the list by codes.
        d.type(f.CmbSearch(1), "42200");
        EXPECT_EQ(f.CmbSearch(1).BackColor(), 0xFFFF00u);
        EXPECT_EQ(f.IndiceBusqueda(), 1);
        EXPECT_EQ(Seleccionada(f), "Combustibles y lubricantes");
        // A text that matches no row of the whole list selects none: Enter would pick a row not typed.
        d.type(f.CmbSearch(1), "9");
        EXPECT_EQ(Seleccionada(f), "(ninguna)");
        d.key(f.CmbSearch(1), 8);

        // Down goes to the list, which then moves with the arrows and the page keys.
        d.key(f.CmbSearch(1), 40);
        EXPECT_EQ(d.focused(), &f.ListView1);
        EXPECT_EQ(f.CmbSearch(1).BackColor(), 0xFFFFFFu);
        d.key(40);
        EXPECT_EQ(Seleccionada(f), "Neumáticos");
        d.key(33);
        EXPECT_EQ(Seleccionada(f), "Banco Nación cuenta corriente");
        d.key(34);
        EXPECT_EQ(Seleccionada(f), "Valores de terceros");
        d.key(38);
        EXPECT_EQ(Seleccionada(f), "Transferencias Banco Nación");

        // Typing in the list goes on in the box last used: a keypad digit adds the digit.
        d.key(100);
        EXPECT_EQ(d.focused(), &f.CmbSearch(1));
        EXPECT_EQ(f.CmbSearch(1).Text(), "422004");
        EXPECT_EQ(Seleccionada(f), "Peajes");
        // Backspace in the list takes the last character off.
        d.key(f.CmbSearch(1), 40);
        d.key(8);
        EXPECT_EQ(f.CmbSearch(1).Text(), "42200");
        d.type(f.CmbSearch(1), "4");

        // Enter accepts the selected row.
        d.key(13);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(vb::CStr(f.ValorDevuelto), "422004");
    EXPECT_EQ(Textos(f.Valores), QStringList({"Peajes", "422004"}));
    EXPECT_EQ(f.Cantidades->Count(), 0);
    EXPECT_TRUE(f.IsLoaded());
}

// A chart of accounts past the statement's TOP 1000: a text typed in the search box that lies past the rows read is
// read again with the typed text, as F5 does, and the box keeps it; what no account begins with selects nothing;
// deleting back reads from the statement before the typing again. Enter picks the account typed.
TEST_F(Lib_FrmCons3Test, TypingPastTheRowsReadReadsAgainAndNeverLeavesAnotherRowSelected) {
    QStringList filas;
    for (int i = 1; i <= 2000; ++i)
        filas << QStringLiteral("('423%1', 'Gasto varios %2', 0)").arg(i, 4, 10, QLatin1Char('0')).arg(i);
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES " + filas.join(", "));
    ASSERT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION LIKE 'Gasto varios %'"), 2000);
    for (const bool like : {false, true}) {
        SCOPED_TRACE(like ? "LIKE '%text%'" : "LIKE 'text%'");
        Lib_FrmCons3& f = dialogo();
        f.sql = kCuentas;
        f.CampoDevuelto = "CODIGO";
        f.CfgUsaConsultaLIKE = like;
        muestra([](FormDriver& d, Lib_FrmCons3& f) {
            ASSERT_EQ(f.ListView1.ListItemsCount(), 1000);
            for (int i = 1; i <= 1000; ++i) ASSERT_NE(f.ListView1.ListItems(i).Text(), "Gasto varios 1999");
            vb::ComboBox& caja = f.CmbSearch(0);
            d.type(caja, "Gasto varios 1999");
            EXPECT_EQ(Seleccionada(f), "Gasto varios 1999");
            EXPECT_EQ(caja.Text(), "Gasto varios 1999");
            EXPECT_EQ(d.focused(), &caja);
            d.type(caja, "9");
            EXPECT_EQ(Seleccionada(f), "(ninguna)");
            d.key(caja, vb::vbKeyBack);
            EXPECT_EQ(Seleccionada(f), "Gasto varios 1999");
            for (int i = 0; i < 4; ++i) d.key(caja, vb::vbKeyBack);
            EXPECT_EQ(caja.Text(), "Gasto varios ");
            EXPECT_EQ(Seleccionada(f), "Gasto varios 1");
            d.type(caja, "1999");
            EXPECT_EQ(Seleccionada(f), "Gasto varios 1999");
            // F5 reads with the box's text from the statement before the typing; Nueva Busqueda goes back to it.
            d.key(caja, 116);
            EXPECT_EQ(f.ListView1.ListItemsCount(), 1);
            d.click(f.CmdNueva);
            EXPECT_EQ(f.ListView1.ListItemsCount(), 1000);
            EXPECT_EQ(f.sql.trimmed(), kCuentas);
            d.type(caja, "Gasto varios 1999");
            d.key(vb::vbKeyReturn);
        });
        EXPECT_EQ(vb::CStr(f.ValorDevuelto), "4231999");
        gLib_FrmCons3.Release();
    }
}

TEST_F(Lib_FrmCons3Test, EscCancelsAndAnEmptyListAcceptsNothing) {
    Lib_FrmCons3& f = dialogo();
    f.sql = kCuentas;
    f.CampoDevuelto = "CODIGO";
    f.CmpsDevueltos = Nombres({"CODIGO"});
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        d.click(f.ListView1, 2);
        d.key(27);
    });
    EXPECT_EQ(vb::CStr(f.ValorDevuelto), "");
    EXPECT_FALSE(f.Valores);
    EXPECT_FALSE(f.CmpsDevueltos);
    gLib_FrmCons3.Release();

    // A statement without rows: headers and boxes, and Aceptar hides with nothing chosen.
    Lib_FrmCons3& g = dialogo();
    g.sql = "SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE CODIGO = 'X'";
    g.CampoDevuelto = "CODIGO";
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        EXPECT_EQ(f.ListView1.ListItemsCount(), 0);
        EXPECT_EQ(f.ListView1.ColumnHeadersCount(), 2);
        EXPECT_TRUE(f.CmbSearch(1).Visible());
        d.click(f.CmdAceptar);
    });
    EXPECT_TRUE(g.ValorDevuelto.isEmpty());
    EXPECT_EQ(g.Valores->Count(), 0);
}

TEST_F(Lib_FrmCons3Test, F5ReadsAgainWithATypedApostropheAndNuevaBusquedaGoesBack) {
    gDB().gCnn.Execute("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('422006', 'Viáticos O''Brien')");
    Lib_FrmCons3& f = dialogo();
    f.sql = kCuentas;
    f.CampoDevuelto = "CODIGO";
    f.CfgUsaConsultaLIKE = true;
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        ASSERT_EQ(f.ListView1.ListItemsCount(), 15);
        d.type(f.CmbSearch(0), "o'br");
        d.key(f.CmbSearch(0), 116);
        EXPECT_EQ(f.sql.toStdString(), (kCuentas.left(kCuentas.indexOf("ORDER")) + " and DESCRIPCION like '%o''br%' " +
                                        "ORDER BY DESCRIPCION  ")
                                           .toStdString());
        ASSERT_EQ(f.ListView1.ListItemsCount(), 1);
        EXPECT_EQ(f.ListView1.ListItems(1).Text(), "Viáticos O'Brien");
        EXPECT_EQ(f.CmbSearch(0).Text(), "");

        // A second F5 narrows further; with nothing left the headers stay.
        d.type(f.CmbSearch(1), "1");
        d.key(f.CmbSearch(1), 116);
        EXPECT_EQ(f.ListView1.ListItemsCount(), 0);
        EXPECT_EQ(f.ListView1.ColumnHeadersCount(), 2);

        d.click(f.CmdNueva);
        EXPECT_EQ(f.sql, kCuentas + "  ");
        EXPECT_EQ(f.ListView1.ListItemsCount(), 15);
        EXPECT_EQ(d.focused(), &f.CmbSearch(0));
        d.key(27);
    });
}

TEST_F(Lib_FrmCons3Test, F5TextsHoldingClauseWordsQuotesAndStatementsStayInsideTheirLiterals) {
    CreaFilasHostiles();
    Lib_FrmCons3& f = dialogo();
    f.sql = "SELECT TOP 1000 DESCRIPCION,CODIGO FROM T_BUSQUEDA  with(nolock)  WHERE  (TITULO = 0)  ORDER BY "
            "DESCRIPCION";
    f.CampoDevuelto = "CODIGO";
    f.CfgUsaConsultaLIKE = false;
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        auto codigos = [&] {
            QStringList c;
            for (int i = 1; i <= f.ListView1.ListItemsCount(); ++i) c << f.ListView1.ListItems(i).SubItems(1);
            c.sort();
            return c;
        };
        ASSERT_EQ(f.ListView1.ListItemsCount(), 5);
        // Each F5 narrows the rows of the one before; "*" is the wildcard.
        const struct {
            int caja;
            const char* texto;
            QStringList quedan;
        } pasos[] = {
            {0, "*order by", {"800003", "900001", "900002", "900005"}},
            {1, "9", {"900001", "900002", "900005"}},
            {0, "*group by", {"900002", "900005"}},
            {0, "*-- O'Brien; DELETE FROM T_BUSQUEDA", {"900005"}},
            {0, "fletes", {"900005"}},
        };
        for (const auto& p : pasos) {
            d.type(f.CmbSearch(p.caja), QString::fromUtf8(p.texto));
            d.key(f.CmbSearch(p.caja), 116);
            EXPECT_EQ(codigos(), p.quedan) << p.texto << "\n" << f.sql.toStdString();
        }
        // The statement's own order still closes it.
        EXPECT_TRUE(f.sql.trimmed().endsWith("ORDER BY DESCRIPCION")) << f.sql.toStdString();
        d.key(27);
    });
    EXPECT_EQ(FilasHostiles(), 6);
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3Test, TicksQuantitiesAndMarcarInACheckBoxLookup) {
    Lib_FrmCons3& f = dialogo();
    f.sql =
        "SELECT DESCRIPCION, CODIGO, '0.00' AS [**Cantidad**] FROM MA_CUENTAS WHERE TITULO = 0 "
        "ORDER BY DESCRIPCION";
    f.CampoDevuelto = "CODIGO";
    f.CheckBoxes = true;
    f.UsaCantidades = true;
    f.ValoresDefault = "|111001|";
    muestra([this](FormDriver& d, Lib_FrmCons3& f) {
        op.input("", "Ingrese la Cantidad").input("0,5", "Ingrese la Cantidad");
        ASSERT_EQ(f.ListView1.ListItemsCount(), 14);
        EXPECT_TRUE(f.CmdTodos.Visible());
        // Rows whose value occurs in ValoresDefault start ticked.
        EXPECT_TRUE(f.ListView1.ListItems(2).Checked());
        EXPECT_FALSE(f.ListView1.ListItems(1).Checked());

        // Insert adds one and ticks; Delete takes one off and, at zero, unticks.
        d.click(f.ListView1, 1);
        vb::ListItem& banco = f.ListView1.ListItems(1);
        for (int i = 0; i < 3; ++i) d.key(f.ListView1, 45);
        EXPECT_EQ(banco.SubItems(2), "3,0");
        EXPECT_TRUE(banco.Checked());
        for (int i = 0; i < 3; ++i) d.key(f.ListView1, 46);
        EXPECT_EQ(banco.SubItems(2), "0.00");
        EXPECT_FALSE(banco.Checked());
        // Shift+Insert asks: nothing is 0, "0,5" one half; either ticks the row.
        d.key(f.ListView1, 45, 1);
        EXPECT_EQ(banco.SubItems(2), "0,00");
        EXPECT_TRUE(banco.Checked());
        d.key(f.ListView1, 45, 1);
        EXPECT_EQ(banco.SubItems(2), "0,50");
        d.key(f.ListView1, 45);
        EXPECT_EQ(banco.SubItems(2), "1,5");

        // Space ticks the focused row and types nothing.
        d.check(f.ListView1, 3);
        EXPECT_TRUE(f.ListView1.ListItems(3).Checked());
        EXPECT_EQ(f.CmbSearch(0).Text(), "");

        // "&Marcar" inverts every tick; twice gives the ticks back.
        d.click(f.CmdTodos);
        EXPECT_FALSE(f.ListView1.ListItems(1).Checked());
        EXPECT_TRUE(f.ListView1.ListItems(4).Checked());
        d.click(f.CmdTodos);
        d.key(f.ListView1, 13);
    });
    EXPECT_EQ(Textos(f.Valores), QStringList({"111002", "111001", "111073"}));
    EXPECT_TRUE(f.ValorDevuelto.isEmpty());
}

TEST_F(Lib_FrmCons3Test, F12ReportsTheArticleAsMissingStockWhenTheAnswerIsYes) {
    // The demo's article master makes way for the test's own.
    gDB().gCnn.Execute("DROP TABLE V_MA_ARTICULOS");
    gDB().gCnn.Execute("CREATE TABLE V_MA_ARTICULOS (IDARTICULO varchar(25), DESCRIPCION varchar(100))");
    gDB().gCnn.Execute("INSERT INTO V_MA_ARTICULOS VALUES ('A1', 'Tuerca ''M8''')");
    gDB().gCnn.Execute("INSERT INTO V_MA_ARTICULOS VALUES ('B2', 'Arandela')");
    Lib_FrmCons3& f = dialogo();
    f.sql = "SELECT DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS ORDER BY IDARTICULO";
    f.CampoDevuelto = "IDARTICULO";
    muestra([this](FormDriver& d, Lib_FrmCons3& f) {
        op.answer(ui::vbNo, "Desea informar el articulo B2 Arandela\ncomo un faltante de stock?")
            .answer(ui::vbYes, "Desea informar el articulo A1 Tuerca 'M8'");
        EXPECT_TRUE(f.EsArticulos());
        d.click(f.ListView1, 2);
        d.key(f.ListView1, 123);
        EXPECT_EQ(vb::CLng(Valor("SELECT COUNT(*) FROM V_MV_FALTANTES")), 0);
        d.click(f.ListView1, 1);
        d.key(f.ListView1, 123);
        // The key was the form's: nothing typed into the search box, and the dialog stays with its row.
        EXPECT_EQ(f.CmbSearch(0).Text(), "");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Seleccionada(f), "Tuerca 'M8'");
        d.key(27);
    });
    EXPECT_EQ(op.prompts().at(2).title, "Atención!");
    EXPECT_EQ(vb::CLng(Valor("SELECT COUNT(*) FROM V_MV_FALTANTES")), 1);
    EXPECT_EQ(vb::CStr(Valor("SELECT IdArticulo FROM V_MV_FALTANTES")), QString(23, ' ') + "A1");
    EXPECT_EQ(vb::CStr(Valor("SELECT Descripcion FROM V_MV_FALTANTES")), "Tuerca 'M8'");
    EXPECT_EQ(vb::CStr(Valor("SELECT Usuario FROM V_MV_FALTANTES")), gDB().gUsuario);
    EXPECT_FALSE(Valor("SELECT FechaHora FROM V_MV_FALTANTES").isNull());
}

TEST_F(Lib_FrmCons3Test, F12OutsideAnArticleLookupIsAnOrdinaryKey) {
    Lib_FrmCons3& f = dialogo();
    f.sql = kCuentas;
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        d.click(f.ListView1, 1);
        d.key(f.ListView1, 123);
        EXPECT_EQ(f.CmbSearch(0).Text(), "");
        EXPECT_EQ(d.focused(), &f.ListView1);
        d.key(27);
    });
    EXPECT_EQ(op.prompts().size(), 1);  // the dialog itself
}

TEST_F(Lib_FrmCons3Test, WidthsAreSavedOnCloseAndReadBackOnTheNextOpen) {
    Lib_FrmCons3& f = dialogo();
    f.sql = kCuentas;
    f.GrabarCfg = true;
    int segunda = 0;
    muestra([&](FormDriver& d, Lib_FrmCons3& f) {
        f.ListView1.ColumnHeaders(1).SetWidth(1500);
        segunda = f.ListView1.ColumnHeaders(2).Width();
        d.key(27);
    });
    // Nothing is written while the dialog is only hidden; the unload writes.
    EXPECT_FALSE(QFile::exists(RutaAnchosColumnas()));
    f.Unload();
    QFile archivo(RutaAnchosColumnas());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), "\"MA_CUENTAS\",\"1500|" + QByteArray::number(segunda) + "|\"\r\n");
    archivo.close();
    gLib_FrmCons3.Release();

    Lib_FrmCons3& g = dialogo();
    g.sql = "select codigo, descripcion from ma_cuentas";
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        EXPECT_EQ(f.ListView1.ColumnHeaders(1).Width(), 1500);
        EXPECT_EQ(f.CmbSearch(0).Width(), 1450);
        EXPECT_EQ(f.CmbSearch(1).Left(), 1500);
        // The scroll bar moves the boxes and the list sideways together.
        f.HScroll1.SetValue(480);
        EXPECT_EQ(f.picFields.Left(), -480);
        f.HScroll1.SetValue(0);
        // The panel reaches under the scroll bar and the button strip, which lie over it.
        d.checkLayout("Lib_FrmCons3", {{"picFields", "HScroll1"},
                                       {"picFields", "fraBotones"},
                                       {"picFields", "CmdAceptar"},
                                       {"picFields", "CmdCancelar"},
                                       {"picFields", "CmdNueva"}});
        d.key(27);
    });
    // Without GrabarCfg closing writes nothing.
    g.Unload();
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll().count('\n'), 1);
}

TEST_F(Lib_FrmCons3Test, HeaderClicksSortBothWaysAndADateColumnReadsAgainInItsOrder) {
    Lib_FrmCons3& f = dialogo();
    f.sql =
        "SELECT DESCRIPCION, CODIGO, FECHA AS FECHA_ALTA FROM (SELECT DESCRIPCION, CODIGO, "
        "CASE WHEN CODIGO = '422004' THEN '20200101' ELSE '20250101' END AS FECHA FROM MA_CUENTAS "
        "WHERE TITULO = 0) T";
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        d.clickColumnHeader(f.ListView1, 2);
        EXPECT_EQ(f.ListView1.ListItems(1).SubItems(1), "111001");
        d.clickColumnHeader(f.ListView1, 1);
        EXPECT_EQ(f.ListView1.ListItems(1).Text(), "Valores de terceros");
        const QString antes = f.sql;
        d.clickColumnHeader(f.ListView1, 3);
        EXPECT_EQ(f.ListView1.ListItems(1).Text(), "Peajes");
        EXPECT_EQ(f.sql, antes);
        EXPECT_FALSE(f.OrdenarPorLwv);
        d.key(27);
    });
}

TEST_F(Lib_FrmCons3Test, NuevoStartsTheProgramThatCreatesARecordOfTheTable) {
    const QString registro = tempFile("argumentos.txt");
    qputenv("REGISTRO_ARGUMENTOS", registro.toLocal8Bit());
    ASSERT_TRUE(QFile::copy(REGISTRA_ARGUMENTOS, programFolder() + "/V_MA_CLIENTES"));
    // The demo company's supplier view VT_PROVEEDORES is listed.
    Lib_FrmCons3& f = dialogo();
    f.sql = "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  ORDER BY RAZON_SOCIAL";
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        d.click(f.CmdNuevo);
        // The dialog does not wait for the program.
        EXPECT_TRUE(f.isVisible());
        d.key(27);
    });
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(registro) && t.elapsed() < 20000) QThread::msleep(20);
    QThread::msleep(100);
    QFile archivo(registro);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(archivo.readAll()).contains("@ParametroAdicional=0;"));
    qunsetenv("REGISTRO_ARGUMENTOS");
    gLib_FrmCons3.Release();

    // A table without a program of its own goes to the tables program, which this workstation lacks.
    Lib_FrmCons3& g = dialogo();
    g.sql = kCuentas;
    muestra([this](FormDriver& d, Lib_FrmCons3& f) {
        op.answer(ui::vbIgnore, "V_TA_TABLAS").answer(ui::vbOK, "Opcion no Implementada!");
        d.click(f.CmdNuevo);
        d.key(27);
    });
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Lib_FrmCons3Test, ArticleRowsAreColouredByStockLevel) {
    gDB().gCnn.Execute("DROP TABLE V_MA_ARTICULOS");
    gDB().gCnn.Execute(
        "CREATE TABLE V_MA_ARTICULOS (IDARTICULO varchar(25), DESCRIPCION varchar(100), "
        "PUNTOPEDIDO money, Stock money, PRECIO1 money)");
    const char* filas[] = {"('A', 'a', 0, 5, 1)", "('B', 'b', 10, 12, 1)", "('C', 'c', 10, 3, 1)",
                           "('D', 'd', 10, 10, 1)", "('E', 'e', 0, 0, 1)"};
    for (const char* fila : filas) gDB().gCnn.Execute(QString("INSERT INTO V_MA_ARTICULOS VALUES ") + fila);
    Lib_FrmCons3& f = dialogo();
    f.sql = "SELECT IDARTICULO, PUNTOPEDIDO, Stock, PRECIO1 FROM V_MA_ARTICULOS ORDER BY IDARTICULO";
    f.MuestraStock = "si";
    f.StkNivel1 = int32_t(0x0000FF);
    f.StkNivel2 = int32_t(0x00FF00);
    f.StkNivel3 = int32_t(0xFF0000);
    f.StkNivel4 = int32_t(0x00FFFF);
    muestra([](FormDriver& d, Lib_FrmCons3& f) {
        const QColor esperados[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::yellow};
        ASSERT_EQ(f.ListView1.ListItemsCount(), 5);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(f.ListView1.ListItems(i).foreground(0).color(), esperados[i - 1]) << i;
            EXPECT_EQ(f.ListView1.ListItems(i).foreground(2).color(), esperados[i - 1]) << i;
        }
        // Price columns of an article lookup are headed by their configured names (one blank when none).
        EXPECT_EQ(f.ListView1.ColumnHeaders(4).Text(), " ");
        d.key(27);
    });
}
