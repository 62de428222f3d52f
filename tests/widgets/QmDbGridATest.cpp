// The paged grid on a host form, driven with real clicks and keys on the demo database: pages with their row
// numbers and totals, tick boxes, header sort, paging by keys, and the host's view of the events.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "widgets/QmDbGridA.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringList>

namespace {

// A host that records every event it receives, with its arguments.
class FrmHostGrilla : public vb::Form {
public:
    // The grid is a member built before this body runs, so every connection below finds it
    // complete. Qt calls handlers of one signal in the order they were connected, which fixes the
    // order of the log lines.
    FrmHostGrilla() : vb::Form(QStringLiteral("FrmHostGrilla")) {
        SetWidth(16200);
        SetHeight(8400);
        grilla.Move(0, 0, 15600, 7200);
        QmDbGridA* g = &grilla;
        // The page number comes by reference: it is logged as the grid sent it, and only then
        // replaced when a test has set paginaForzada.
        connect(g, &QmDbGridA::GridCargado, this, [this](int& p) {
            log << QStringLiteral("GridCargado %1").arg(p);
            if (paginaForzada) p = paginaForzada;
        });
        connect(g, &QmDbGridA::MsFlexGridClick, this, [this] { log << QStringLiteral("MsFlexGridClick"); });
        // The key is logged before it may be set to 0, so a key taken away from the grid still
        // shows in the log.
        connect(g, &QmDbGridA::MSFlexGridKeyDown, this, [this](int& k, int& s) {
            log << QStringLiteral("MSFlexGridKeyDown %1 %2").arg(k).arg(s);
            if (k == teclaAnulada) k = 0;
        });
        connect(g, &QmDbGridA::MSFlexGridKeyPress, this,
                [this](int& a) { log << QStringLiteral("MSFlexGridKeyPress %1").arg(a); });
        connect(g, &QmDbGridA::MSFlexGridKeyUp, this,
                [this](int& k, int& s) { log << QStringLiteral("MSFlexGridKeyUp %1 %2").arg(k).arg(s); });
        connect(g, &QmDbGridA::Toolbar3Click, this,
                [this](vb::ToolbarButton& b) { log << QStringLiteral("Toolbar3Click ") + b.Key(); });
        // A second handler of the same signal, run after the first, so "progreso" follows
        // "GridCargado" in the log. It reads the bar and the cancel button while the grid is still
        // inside its load.
        connect(g, &QmDbGridA::GridCargado, this, [this, g](int&) {
            log << QStringLiteral("progreso %1 cancelar %2").arg(g->Pbar.Value()).arg(g->CmdCancel.Visible());
        });
        connect(g, &QmDbGridA::cmbAccionClick, this, [this](QString& a) { log << QStringLiteral("cmbAccionClick ") + a; });
    }
    QmDbGridA grilla{this, QStringLiteral("QmDbGridA1")};
    QStringList log;
    // No key has the code -1, so by default every key goes through to the grid.
    int teclaAnulada = -1;
    // 0 leaves the page number as the grid sends it.
    int paginaForzada = 0;
};

// Gives each test a fresh 45-row table and a host form whose grid is not loaded yet. Tests set the
// grid's properties and load it, mostly through carga(), then act through the driver and compare
// cells, properties and the host's log.
class QmDbGridATest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Names run against the keys: ID 1 is N45 and ID 45 is N01, so a sort by name cannot be
        // mistaken for the key order. Amounts are ID * 1.25, which makes each page's total easy to
        // work out.
        gDB().gCnn.Execute(QStringLiteral("CREATE TABLE GRILLA (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(20), "
                                          "IMPORTE money)"));
        QStringList lote;
        for (int i = 1; i <= 45; ++i)
            lote << QStringLiteral("INSERT INTO GRILLA (ID, NOMBRE, IMPORTE) VALUES (%1, 'N%2', %3)")
                        .arg(i)
                        .arg(46 - i, 2, 10, QLatin1Char('0'))
                        .arg(i * 1.25);
        // All 45 INSERTs go to the server as one batch, one statement per line.
        gDB().gCnn.Execute(lote.join(QLatin1Char('\n')));
        host = std::make_unique<FrmHostGrilla>();
        driver = std::make_unique<FormDriver>(*host);
    }
    void TearDown() override {
        // The driver was built on a reference to the host, so it goes first. The host goes before
        // the base class takes down what its SetUp prepared.
        driver.reset();
        host.reset();
        FormTest::TearDown();
    }

    // Loads the grid as a host does.
    void carga(int pageSize, bool ticks = false, const QString& totales = QString()) {
        // The properties are all set before LoadQmDBGrid, which reads with them. The SELECT fixes
        // the column numbers used in the tests: 0 for row numbers or ticks, 1 NOMBRE, 2 IMPORTE, 3
        // ID.
        QmDbGridA& g = host->grilla;
        g.Setsql(QStringLiteral("SELECT NOMBRE, IMPORTE, ID FROM GRILLA ORDER BY ID"));
        g.SetPrimaryKey(QStringLiteral("ID"));
        g.SetPageSize(pageSize);
        g.pCheckList = ticks;
        g.pCamposTotalizar = totales;
        g.LoadQmDBGrid();
    }
    // The texts of one column without the header row, padding removed. A totals row is included
    // when there is one, so tests with totals cut the list with mid().
    QStringList columna(int c) const {
        QStringList r;
        const vb::FlexGrid& f = host->grilla.MsFlexGrid1;
        for (int i = 1; i < f.Rows(); ++i) r << f.TextMatrix(i, c).trimmed();
        return r;
    }
    // The log lines that begin with the prefix, in the order they came. The prefix is used as a
    // regular expression and is case sensitive, so "MSFlexGrid" does not find "MsFlexGridClick".
    QStringList eventos(const QString& prefijo) const { return host->log.filter(QRegularExpression("^" + prefijo)); }

    std::unique_ptr<FrmHostGrilla> host;
    std::unique_ptr<FormDriver> driver;
};

// The row numbers from desde to hasta, both included, as texts to compare with columna().
QStringList numeros(int desde, int hasta) {
    QStringList r;
    for (int i = desde; i <= hasta; ++i) r << QString::number(i);
    return r;
}

}  // namespace

TEST_F(QmDbGridATest, FortyFiveRowsInPagesOfTwentyWithRowNumbersAndPageTotals) {
    carga(20, false, QStringLiteral("Importe"));
    QmDbGridA& g = host->grilla;
    vb::FlexGrid& f = g.MsFlexGrid1;
    // 45 rows at 20 a page make two full pages and a third of 5.
    EXPECT_EQ(g.UltimaPagina(), 3);
    EXPECT_EQ(g.cboPagSelect.ListCount(), 3);
    EXPECT_EQ(g.lblPaginas.Caption(), QStringLiteral("        Página        1 de 3"));
    EXPECT_EQ(f.TextMatrix(0, 1), QStringLiteral("NOMBRE"));
    // 20 rows and the totals row, numbered 1 to 20; the money column right-aligned with 2 decimals.
    ASSERT_EQ(f.Rows(), 22);
    // The cut at 20 leaves out the totals row, which is also part of the column.
    EXPECT_EQ(columna(0).mid(0, 20), numeros(1, 20));
    EXPECT_EQ(f.TextMatrix(1, 2), QStringLiteral("           1,25"));
    // The total covers the shown page only: 1 + ... + 20 = 210, and 210 * 1.25 = 262.50.
    EXPECT_EQ(f.TextMatrix(21, 2), QStringLiteral("         262,50"));
    EXPECT_EQ(f.CellBackColorAt(21, 2), vb::RGB(255, 255, 0));
    // The key column, hidden by the fit, is shown again as wide as twice its header.
    EXPECT_EQ(f.ColWidth(3), g.TextWidth(QStringLiteral("XXXX")));

    driver->click(g.cmdSiguiente);
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(columna(0).mid(0, 20), numeros(21, 40));
    // Keys 21 to 40 add up to 610, and 610 * 1.25 = 762.50.
    EXPECT_EQ(f.TextMatrix(21, 2).trimmed(), QStringLiteral("762,50"));
    driver->click(g.cmdUltimo);
    // The header, the 5 remaining rows and the totals row.
    ASSERT_EQ(f.Rows(), 7);
    EXPECT_EQ(columna(0).mid(0, 5), numeros(41, 45));
    EXPECT_EQ(columna(3).mid(0, 5), numeros(41, 45));
    // Keys 41 to 45 add up to 215, and 215 * 1.25 = 268.75.
    EXPECT_EQ(f.TextMatrix(6, 2).trimmed(), QStringLiteral("268,75"));
    EXPECT_EQ(eventos("GridCargado"), QStringList({"GridCargado 1", "GridCargado 2", "GridCargado 3"}));

    // Fifty a page: the count is kept, one page, the current page brought down to it.
    driver->choose(g.CboRegistros, 9);
    EXPECT_EQ(g.PageSize(), 50);
    EXPECT_EQ(g.UltimaPagina(), 1);
    EXPECT_EQ(g.PaginaActual(), 1);
    // The header, all 45 rows and the totals row.
    EXPECT_EQ(f.Rows(), 47);
    EXPECT_EQ(columna(0).mid(0, 45), numeros(1, 45));
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(QmDbGridATest, TicksByClickAndSpace) {
    carga(20, true);
    QmDbGridA& g = host->grilla;
    vb::FlexGrid& f = g.MsFlexGrid1;
    // "q" is the cell text of an unticked row and "þ" that of a ticked one. Without totals the
    // column has exactly 20 entries.
    EXPECT_EQ(columna(0), QStringList(20, QStringLiteral("q")));
    driver->clickCell(f, 2, 0);
    QStringList esperado(20, QStringLiteral("q"));
    // The list starts at grid row 1, so grid row 2 is entry 1.
    esperado[1] = QStringLiteral("þ");
    EXPECT_EQ(columna(0), esperado);
    EXPECT_EQ(f.CellBackColorAt(2, 1), vb::RGB(192, 192, 192));

    // Space toggles the current row, then the host sees the key.
    driver->clickCell(f, 5, 1);
    driver->key(f, vb::vbKeySpace);
    esperado[4] = QStringLiteral("þ");
    EXPECT_EQ(columna(0), esperado);
    // Row 2 is still ticked but white again: the grey follows the selected row, not the tick.
    EXPECT_EQ(f.CellBackColorAt(2, 1), vb::RGB(255, 255, 255));
    EXPECT_EQ(eventos("MSFlexGridKeyPress"), QStringList({"MSFlexGridKeyPress 32"}));

    // The corner cell selects every row: each one toggles.
    driver->clickCell(f, 0, 0);
    // Toggling is not the same as ticking all: rows 2 and 5 lose their tick while the other 18
    // gain one.
    for (QString& t : esperado) t = t == QStringLiteral("q") ? QStringLiteral("þ") : QStringLiteral("q");
    EXPECT_EQ(columna(0), esperado);
}

TEST_F(QmDbGridATest, HeaderClickCyclesTheSort) {
    carga(20);
    QmDbGridA& g = host->grilla;
    vb::FlexGrid& f = g.MsFlexGrid1;
    EXPECT_EQ(columna(1).first(), QStringLiteral("N45"));
    driver->clickHeader(f, 1);
    EXPECT_EQ(g.OrdenSent(), 1);
    EXPECT_EQ(g.OrderBy(), QStringLiteral(" Order by [NOMBRE] Asc "));
    // In key order the first page holds N45 down to N26, so N01 at the top means the sort covered
    // the whole table and not just the page shown.
    EXPECT_EQ(columna(1).mid(0, 3), QStringList({"N01", "N02", "N03"}));
    EXPECT_EQ(f.CellBackColorAt(0, 1), vb::RGB(217, 246, 210));
    driver->clickHeader(f, 1);
    EXPECT_EQ(g.OrdenSent(), 2);
    EXPECT_EQ(columna(1).first(), QStringLiteral("N45"));
    EXPECT_EQ(f.CellBackColorAt(0, 1), vb::RGB(238, 214, 238));
    driver->clickHeader(f, 1);
    EXPECT_EQ(g.OrdenSent(), 0);
    // The third click returns to the ORDER BY written in the host's own SELECT, not to an empty
    // order.
    EXPECT_EQ(g.OrderBy(), QStringLiteral(" ORDER BY ID  "));
    EXPECT_EQ(columna(3).first(), QStringLiteral("1"));

    // A click on the last data row selects that row only: no sort.
    driver->clickCell(f, f.Rows() - 1, 1);
    EXPECT_EQ(g.OrdenSent(), 0);
    // With the sort hidden a header click reads nothing.
    g.SetOcultarOrdenar(true);
    // Each page read logs one GridCargado, so an unchanged count after the click means nothing was
    // read.
    const qsizetype lecturas = eventos("GridCargado").size();
    driver->clickHeader(f, 1);
    EXPECT_EQ(g.OrdenSent(), 0);
    EXPECT_EQ(eventos("GridCargado").size(), lecturas);
}

TEST_F(QmDbGridATest, SecondDownAtTheLastRowTurnsThePageAndTheHostSeesKeysFirst) {
    carga(20);
    QmDbGridA& g = host->grilla;
    vb::FlexGrid& f = g.MsFlexGrid1;
    // Row 20 is the last of the page. The first Down leaves the page as it is and the second turns
    // it, so one keystroke too many does not lose the operator's place.
    driver->clickCell(f, 20, 1);
    driver->key(f, vb::vbKeyDown);
    EXPECT_EQ(g.PaginaActual(), 1);
    driver->key(f, vb::vbKeyDown);
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(columna(0).first(), QStringLiteral("21"));
    EXPECT_EQ(eventos("MSFlexGridKeyDown"), QStringList({"MSFlexGridKeyDown 40 0", "MSFlexGridKeyDown 40 0"}));
    EXPECT_EQ(eventos("MSFlexGridKeyUp").size(), 2);

    // A key the host takes away does nothing in the control.
    host->teclaAnulada = vb::vbKeyPageDown;
    driver->key(f, vb::vbKeyPageDown);
    EXPECT_EQ(g.PaginaActual(), 2);
    host->teclaAnulada = -1;
    driver->key(f, vb::vbKeyPageDown);
    EXPECT_EQ(g.PaginaActual(), 3);

    // A host may go to a page from its own handler of the page read.
    bool una = true;
    QObject::connect(&g, &QmDbGridA::GridCargado, host.get(), [&](int&) {
        if (std::exchange(una, false)) g.CargarPagina(1);
    });
    g.CargarPagina(2);
    // The inner read of page 1 wins over the outer read of page 2 that was still reporting.
    EXPECT_EQ(g.PaginaActual(), 1);
    EXPECT_EQ(columna(0).first(), QStringLiteral("1"));
    g.CargarPagina(7);  // past the last page: nothing
    EXPECT_EQ(g.PaginaActual(), 1);
    // Starts from page 3, so that the Page Up below reads page 2.
    g.CargarPagina(3);

    // The host may change the page number it is told.
    host->paginaForzada = 1;
    driver->key(f, vb::vbKeyPageUp);
    EXPECT_EQ(g.PaginaActual(), 1);
    // Page 2 was the last one read and announced. The host's 1 replaced only the current page
    // number, without a further read.
    EXPECT_EQ(eventos("GridCargado").last(), QStringLiteral("GridCargado 2"));
}

TEST_F(QmDbGridATest, RefreshByF9CountsAgainAndEscEndsTheProgram) {
    carga(20);
    QmDbGridA& g = host->grilla;
    gDB().gCnn.Execute(QStringLiteral("DELETE FROM GRILLA WHERE ID > 30"));
    // The grid keeps the page count from its load, so rows deleted behind its back do not change
    // it until a refresh. The 30 rows left then make 2 pages.
    EXPECT_EQ(g.UltimaPagina(), 3);
    driver->key(g.MsFlexGrid1, vb::vbKeyF9);
    EXPECT_EQ(g.UltimaPagina(), 2);
    EXPECT_TRUE(eventos("MSFlexGridKeyDown").isEmpty());  // taken before the grid
    // Ending the program arrives here as an exception. FAIL() is reached only if the key returns
    // normally.
    try {
        driver->key(g.txtBuscar, vb::vbKeyEscape);
        FAIL() << "Esc did not end the program";
    } catch (const ui::ProgramEnded&) {
    }
}

TEST_F(QmDbGridATest, DesignDefaultsAndTheStoredDesign) {
    QmDbGridA& g = host->grilla;
    EXPECT_EQ(g.sql(), QString());
    EXPECT_EQ(g.PrimaryKey(), QStringLiteral("ID"));
    EXPECT_EQ(g.Find(), 2);
    EXPECT_EQ(g.Order(), 1);
    EXPECT_EQ(g.AlignCommandBar(), 2);
    EXPECT_EQ(g.AlignFilterBar(), 1);
    EXPECT_EQ(g.PageSize(), 4000);
    EXPECT_EQ(g.FormatDate(), 103);
    EXPECT_FALSE(g.Enabled());
    g.Setsql(QStringLiteral("SELECT ID FROM GRILLA"));
    // The stored SELECT gets a trailing blank.
    EXPECT_EQ(g.sql(), QStringLiteral("SELECT ID FROM GRILLA "));
    g.SetPageSize(2000);

    // Storing the design leaves out the defaults of Find and Order and keeps the page size.
    driver.reset();
    vb::Unload(*host);
    const QStringList claves = g.Properties().names();
    EXPECT_TRUE(claves.contains(QStringLiteral("PAGESIZE")));
    EXPECT_TRUE(claves.contains(QStringLiteral("SQL")));
    EXPECT_FALSE(claves.contains(QStringLiteral("FIND")));
    EXPECT_FALSE(claves.contains(QStringLiteral("ORDER")));
    EXPECT_FALSE(claves.contains(QStringLiteral("NUEVOENABLED")));

    // Built again from it: the stored values, the flags read as set, and the start state again.
    driver = std::make_unique<FormDriver>(*host);
    EXPECT_EQ(g.PageSize(), 2000);
    EXPECT_EQ(g.sql(), QStringLiteral("SELECT ID FROM GRILLA "));
    EXPECT_TRUE(g.NuevoEnabled());
    EXPECT_TRUE(g.ConfigEnabled());
    EXPECT_EQ(g.MsFlexGrid, &g.MsFlexGrid1);
    EXPECT_FALSE(g.Enabled());
}

TEST_F(QmDbGridATest, ActionListColumnLookupAndReset) {
    QmDbGridA& g = host->grilla;
    g.Setsql(QStringLiteral("SELECT NOMBRE AS PROVEEDOR, IMPORTE, ID FROM GRILLA"));
    g.SetPageSize(50);
    g.LoadQmDBGrid();
    EXPECT_TRUE(g.Enabled());
    EXPECT_EQ(g.cmbAccion.ListCount(), 10);
    EXPECT_EQ(g.cmbAccion.List(3), QStringLiteral("Asignar Retencion Ganancias"));
    driver->choose(g.cmbAccion, 3);
    EXPECT_EQ(eventos("cmbAccionClick"), QStringList({"cmbAccionClick Asignar Retencion Ganancias"}));
    // The lookup ignores case and turns the column's alias into the field behind it: PROVEEDOR is
    // NOMBRE in the SELECT.
    EXPECT_EQ(g.EquiCampo(QStringLiteral("[proveedor]"), false), QStringLiteral("[NOMBRE]"));
    EXPECT_EQ(g.queCol(QStringLiteral("importe")), 2);
    // The two lookups report a missing column differently: queCol gives 0, the row-number column,
    // while IndexColGrid gives Cols(), one past the last valid index. Callers must test for the
    // right one.
    EXPECT_EQ(g.queCol(QStringLiteral("NADA")), 0);
    EXPECT_EQ(QmDbGridA::IndexColGrid(QStringLiteral(" Importe "), g.MsFlexGrid1), 2);
    EXPECT_EQ(QmDbGridA::IndexColGrid(QStringLiteral("NADA"), g.MsFlexGrid1), g.MsFlexGrid1.Cols());

    g.inicializa();
    EXPECT_FALSE(g.Enabled());
    // 3 is the state after a reset, distinct from the 0, 1 and 2 that header clicks go through.
    EXPECT_EQ(g.OrdenSent(), 3);
    EXPECT_EQ(g.MsFlexGrid1.TextMatrix(1, 1), QString());
}

TEST_F(QmDbGridATest, ACommandArrivingWhileALoadWaitsIsDropped) {
    carga(20);
    QmDbGridA& g = host->grilla;
    // Forgets the first load, so that the counts below start with the second.
    host->log.clear();
    driver->focus(g.MsFlexGrid1);
    // F9 waits in the queue: the load's own pause for the window messages delivers it in the middle of the count.
    QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier));
    g.LoadQmDBGrid();
    // Had F9 been carried out or kept for later, a second page read would be logged.
    EXPECT_EQ(eventos("GridCargado"), QStringList({"GridCargado 1"}));
    EXPECT_EQ(g.UltimaPagina(), 3);
    // Once loaded, F9 works.
    driver->key(g.MsFlexGrid1, vb::vbKeyF9);
    EXPECT_EQ(eventos("GridCargado").size(), 2);
}

TEST_F(QmDbGridATest, AFailedPageReadKeepsTheRowsShown) {
    carga(20);
    QmDbGridA& g = host->grilla;
    gDB().gCnn.Execute(QStringLiteral("DROP TABLE GRILLA"));
    // The answer is queued before the click, because the message comes up while the click is still
    // being handled.
    op.answer(ui::vbAbort);
    driver->click(g.cmdSiguiente);
    ASSERT_EQ(op.prompts().size(), 1);  // the data layer's report of the read
    EXPECT_EQ(g.MsFlexGrid1.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g.MsFlexGrid1.TextMatrix(1, 3), QStringLiteral("1"));
    // A failed read is not announced: the only event is that of the first load.
    EXPECT_EQ(eventos("GridCargado"), QStringList({"GridCargado 1"}));
}

TEST_F(QmDbGridATest, TypingInTheGridStartsTheSearchAndArrowsSkipHiddenColumns) {
    carga(20);
    QmDbGridA& g = host->grilla;
    vb::FlexGrid& f = g.MsFlexGrid1;
    driver->clickCell(f, 3, 1);
    driver->key(f, vb::vbKeyF1);
    EXPECT_NE(g.txtBuscar.Text(), QStringLiteral("B"));
    driver->key(f, 'B');
    // The key that starts the search is not lost: it becomes the first letter in the box, which
    // also takes the focus.
    EXPECT_EQ(g.txtBuscar.Text(), QStringLiteral("B"));
    EXPECT_EQ(g.txtBuscar.BackColor(), vb::RGB(255, 255, 0));
    EXPECT_EQ(driver->focused(), &g.txtBuscar);

    // From a hidden column the arrow lands on the next shown one.
    f.SetColWidth(2, 0);
    driver->focus(f);
    f.SetCol(2);
    driver->key(f, vb::vbKeyRight);
    EXPECT_EQ(f.Col(), 3);
    f.SetCol(2);
    driver->key(f, vb::vbKeyLeft);
    EXPECT_EQ(f.Col(), 1);
}

TEST_F(QmDbGridATest, ASelectWithoutRowsShowsItsHeadersAndOneEmptyRow) {
    QmDbGridA& g = host->grilla;
    g.Setsql(QStringLiteral("SELECT NOMBRE, IMPORTE, ID FROM GRILLA WHERE ID > 100"));
    g.SetPageSize(20);
    g.LoadQmDBGrid();
    vb::FlexGrid& f = g.MsFlexGrid1;
    // No rows still count as one page, so the page list and the caption never show 0.
    EXPECT_EQ(g.cboPagSelect.ListCount(), 1);
    EXPECT_EQ(g.cboPagSelect.Text(), QStringLiteral("1"));
    EXPECT_EQ(g.lblPaginas.Caption(), QStringLiteral("        Página        1 de 1"));
    ASSERT_EQ(f.Rows(), 2);
    EXPECT_EQ(f.TextMatrix(0, 1), QStringLiteral("NOMBRE"));
    EXPECT_EQ(f.TextMatrix(0, 3), QStringLiteral("ID"));
    // The empty row is numbered like a data row, so a row number alone does not prove there is
    // data.
    EXPECT_EQ(f.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(f.TextMatrix(1, 1), QString());
    EXPECT_EQ(eventos("GridCargado"), QStringList({"GridCargado 1"}));
}

TEST_F(QmDbGridATest, ToolbarsProgressAndF3) {
    QmDbGridA& g = host->grilla;
    g.SetConfigEnabled(false);
    g.SetNuevoEnabled(false);
    // The Config property drives button 6 and the Nuevo property button 1; the others stay shown.
    EXPECT_FALSE(g.Toolbar3.Buttons(6).Visible());
    EXPECT_FALSE(g.Toolbar3.Buttons(1).Visible());
    EXPECT_TRUE(g.Toolbar3.Buttons(2).Visible());
    EXPECT_FALSE(g.NuevoEnabled());
    carga(20);
    // The progress bar is full and the cancel button shown when the page is handed to the host; both put away after.
    EXPECT_EQ(eventos("progreso"), QStringList({"progreso 100 cancelar 1"}));
    EXPECT_EQ(g.Pbar.Value(), 0);
    EXPECT_FALSE(g.CmdCancel.Visible());
    EXPECT_EQ(g.StatusBar1.Panels(1).Text(), QStringLiteral(" Orden:  ORDER BY ID  "));

    driver->key(g.MsFlexGrid1, vb::vbKeyF3);
    // F3 reaches the host as a click on NUEVO, even with that button hidden as here, and not as a
    // key.
    EXPECT_EQ(eventos("Toolbar3Click"), QStringList({"Toolbar3Click NUEVO"}));
    EXPECT_TRUE(eventos("MSFlexGridKeyDown").isEmpty());
    driver->press(g.Toolbar3, QStringLiteral("SALIR"));
    EXPECT_EQ(eventos("Toolbar3Click").last(), QStringLiteral("Toolbar3Click SALIR"));

    // Scope menus: writing Find marks its entry; choosing the marked entry again changes nothing.
    g.SetFind(1);
    EXPECT_EQ(g.Toolbar1.Buttons(1).ButtonMenus(1).Text(), QStringLiteral("» Buscar en Página Actual"));
    EXPECT_EQ(g.Toolbar1.Buttons(1).ButtonMenus(2).Text(), QStringLiteral("Buscar en todas las Páginas"));
    EXPECT_THROW(g.SetOrder(3), vb::Error);
    // The value is stored before the error is raised, so Order() reads 3 although the call threw.
    EXPECT_EQ(g.Order(), 3);
}

TEST_F(QmDbGridATest, SearchOverAllPagesFromTheToolbarCountsAgain) {
    carga(20);
    QmDbGridA& g = host->grilla;
    driver->choose(g.CboFiltroCampo, 1);  // NOMBRE
    g.txtBuscar.SetText(QStringLiteral("N1"));
    driver->press(g.Toolbar1, QStringLiteral("BUSCAR"));
    EXPECT_EQ(g.UltimaPagina(), 1);
    // "N1" matches N10 to N19, which are keys 36 down to 27. None of them is on the first page of
    // the full list, so the search went beyond the page shown. Ten rows fit on one page.
    EXPECT_EQ(columna(1).mid(0, 10), QStringList({"N19", "N18", "N17", "N16", "N15", "N14", "N13", "N12", "N11", "N10"}));
    // F9 drops the search and counts again.
    driver->key(g.MsFlexGrid1, vb::vbKeyF9);
    EXPECT_EQ(g.UltimaPagina(), 3);
}

TEST_F(QmDbGridATest, EachWheelNotchOverTheGridScrollsItOneLine) {
    // 50 a page puts all 45 rows on one page, more than the grid can show at once, so there is
    // something to scroll.
    carga(50);
    vb::FlexGrid& f = host->grilla.MsFlexGrid1;
    QScrollBar* barra = f.verticalScrollBar();
    // Leaves room for the two lines down; with a shorter range the bar would stop at its end and
    // the counts below would mean nothing.
    ASSERT_GT(barra->maximum(), 3);
    const int inicio = barra->value();
    driver->wheel(f, 2);  // towards the operator: down
    EXPECT_EQ(barra->value(), inicio + 2);
    driver->wheel(f, -1);
    EXPECT_EQ(barra->value(), inicio + 1);
    // The wheel scrolls within the page and does not turn it.
    EXPECT_EQ(host->grilla.PaginaActual(), 1);
}
