// The grids, tabs, lists, trees, the filter grid and the web browser offscreen, on a form driven with real mouse
// and key events: object models, events raised (and not raised) by code and by the operator, the drawing of ticks,
// the wheel, a recordset bound from the demo database, the print preview through the seam, and the layout check.
#include "FormTest.h"
#include "GridFormControles.h"
#include "Raised.h"

#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

using namespace vb;

namespace {

class GridControlsTest : public FormTest {
protected:
    static QStringList since(const QStringList& log, qsizetype from) { return log.mid(from); }
    static const QStringList cellEvents;
};

const QStringList GridControlsTest::cellEvents{"grdDatos_LeaveCell", "grdDatos_EnterCell", "grdDatos_RowColChange",
                                               "grdDatos_SelChange"};

// Flex grid

TEST_F(GridControlsTest, FlexGridObjectModelIsATableOfCells) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);

    g.SetTextMatrix(0, 1, "PATENTE");
    g.SetTextMatrix(2, 3, "AB123CD");
    // Growth keeps the cells and adds empty ones; shrinking drops the cells beyond.
    g.SetRows(9);
    g.SetCols(5);
    EXPECT_EQ(g.TextMatrix(2, 3), "AB123CD");
    EXPECT_EQ(g.TextMatrix(8, 4), "");
    EXPECT_EQ(g.TextArray(1), "PATENTE");
    EXPECT_EQ(g.TextArray(2 * 5 + 3), "AB123CD");
    g.SetRows(2);
    g.SetRows(4);
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "PATENTE");

    // Colours as the original reads them back: fixed cells the button face, unpainted ones the window background.
    g.SetRow(2);
    g.SetCol(2);
    EXPECT_EQ(g.CellBackColor(), 0x80000005u);
    g.SetCellBackColor(RGB(192, 192, 192));
    struct Case {
        int row, col;
        uint32_t color;
    };
    for (const Case& c : {Case{0, 0, 0x8000000F}, Case{0, 2, 0x8000000F}, Case{3, 0, 0x8000000F},
                          Case{1, 1, 0x80000005}, Case{2, 2, RGB(192, 192, 192)}})
        EXPECT_EQ(g.CellBackColorAt(c.row, c.col), c.color) << c.row << "," << c.col;
    EXPECT_EQ(g.Row(), 2);  // reading another cell's colour leaves the current cell

    // Column widths in twips read back as written; the current cell's geometry follows them.
    for (int twips : {1500, 400, 20, 0}) {
        g.SetColWidth(2, twips);
        EXPECT_EQ(g.ColWidth(2), twips);
    }
    g.SetColWidth(2, 1500);
    EXPECT_EQ(g.CellWidth(), 1500);
    g.SetColWidth(0, 600);
    g.SetColWidth(1, 900);
    EXPECT_GE(g.CellLeft(), 1500);  // after columns 0 and 1, inside the grid's frame
    EXPECT_LT(g.CellLeft(), 1500 + 60);
    g.SetRowHeightMin(400);
    EXPECT_EQ(g.CellHeight(), 405);  // 400 twips is 26.7 pixels: 27 pixels

    EXPECT_EQ(errorOf([&] { g.TextMatrix(4, 0); }), 381);
    EXPECT_EQ(errorOf([&] { g.SetTextMatrix(0, 5, "x"); }), 381);
    EXPECT_EQ(errorOf([&] { g.SetRow(4); }), 30009);
    EXPECT_EQ(errorOf([&] { g.SetCol(-1); }), 30010);

    // Clear empties the cells and their formats; the layout stays.
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_EQ(g.CellBackColorAt(2, 2), 0x80000005u);
    EXPECT_EQ(g.Rows(), 4);
}

TEST_F(GridControlsTest, FillStyleRepeatWritesTheWholeSelection) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    // The tick-box column as the paged grid lays it out: column 0 from row 0 to the last row.
    g.SetRow(0);
    g.SetCol(0);
    g.SetRowSel(g.Rows() - 1);
    g.SetColSel(0);
    g.SetFillStyle(FlexGrid::flexFillRepeat);
    g.SetCellFontName("Wingdings");
    g.SetCellFontSize(12);
    g.SetCellAlignment(FlexGrid::flexAlignLeftTop);
    g.SetText("q");
    g.SetCellBackColor(vbYellow);
    g.SetFillStyle(FlexGrid::flexFillSingle);
    for (int r = 0; r < g.Rows(); ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), "q") << r;
        EXPECT_EQ(g.CellBackColorAt(r, 0), uint32_t(vbYellow)) << r;
    }
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    g.SetRow(3);  // single again: the current cell alone
    g.SetText(QString(QChar(0xFE)));
    EXPECT_EQ(g.TextMatrix(3, 0), QString(QChar(0xFE)));
    EXPECT_EQ(g.TextMatrix(2, 0), "q");
}

TEST_F(GridControlsTest, CodeMovesOfRowAndColRaiseTheCellEvents) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    FormDriver d(f);
    qsizetype start = f.log.size();
    g.SetRow(3);
    EXPECT_EQ(since(f.log, start), cellEvents);
    EXPECT_EQ(g.RowSel(), 3);

    start = f.log.size();
    g.SetRow(3);  // the same cell: nothing moves
    EXPECT_TRUE(since(f.log, start).isEmpty());

    g.SetRowSel(5);
    g.SetColSel(3);
    EXPECT_EQ(since(f.log, start), (QStringList{"grdDatos_SelChange", "grdDatos_SelChange"}));

    // A new column collapses the selection onto the current cell.
    start = f.log.size();
    g.SetCol(2);
    EXPECT_EQ(since(f.log, start), cellEvents);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(g.ColSel(), 2);
}

TEST_F(GridControlsTest, OperatorClicksAndKeysMoveTheCurrentCell) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    FormDriver d(f);

    qsizetype start = f.log.size();
    d.clickCell(g, 2, 2);
    EXPECT_EQ(since(f.log, start), QStringList(cellEvents) << "grdDatos_MouseDown 1" << "grdDatos_Click");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.MouseRow(), 2);
    EXPECT_EQ(g.MouseCol(), 2);

    start = f.log.size();
    d.key(g, vbKeyDown);
    EXPECT_EQ(since(f.log, start), QStringList("grdDatos_KeyDown 40") << cellEvents);
    EXPECT_EQ(g.Row(), 3);

    // A form's KeyDown that consumes the key keeps the cell.
    auto consume = f.On(g, &Events::KeyDown, [](int& k, int) { k = 0; });
    d.key(g, vbKeyDown);
    EXPECT_EQ(g.Row(), 3);
    QObject::disconnect(consume);

    // The fixed row's cell selects its column, the fixed column's cell its row, the corner every cell.
    struct Case {
        int row, col;
        int expRow, expCol, expRowSel, expColSel;
    };
    for (const Case& c : {Case{0, 2, 1, 2, 5, 2}, Case{4, 0, 4, 1, 4, 3}, Case{0, 0, 1, 1, 5, 3}}) {
        d.clickCell(g, c.row, c.col);
        EXPECT_EQ(QList<int>({g.Row(), g.Col(), g.RowSel(), g.ColSel()}),
                  QList<int>({c.expRow, c.expCol, c.expRowSel, c.expColSel}))
            << "click on " << c.row << "," << c.col;
        EXPECT_EQ(g.MouseRow(), c.row);
    }

    start = f.log.size();
    d.dblClickCell(g, 1, 3);
    EXPECT_TRUE(since(f.log, start).contains("grdDatos_DblClick"));
    EXPECT_EQ(g.Col(), 3);
}

TEST_F(GridControlsTest, AWheelNotchScrollsOneRowUnderTheFixedRow) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    g.SetRows(60);
    g.SetTextMatrix(0, 2, "PATENTE");
    for (int r = 1; r < 60; ++r) g.SetTextMatrix(r, 0, QString::number(r));
    FormDriver d(f);
    const auto shot = [&](int r, int c) { return g.viewport()->grab(g.cellRect(r, c)).toImage(); };
    const QImage header = shot(0, 2);
    QScrollBar* bar = g.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    d.wheel(g, 1);
    EXPECT_EQ(bar->value(), 1);
    d.wheel(g, 2);
    EXPECT_EQ(bar->value(), 3);
    d.wheel(g, -1);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(g.Row(), 1);  // the wheel scrolls; the current cell stays

    // The fixed row stays on top, drawn as before; the row just under it is the first one not scrolled away.
    g.viewport()->grab().save(TestArtefactsFolder() + "/FlexGridScrolled.png");
    EXPECT_EQ(g.cellRect(0, 2).top(), 0);
    EXPECT_EQ(shot(0, 2), header);
    EXPECT_EQ(g.cellRect(3, 0).top(), g.rowHeight(0));
    d.clickCell(g, 3, 0);  // the row number beside it selects that row
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(bar->value(), 2);
    d.clickHeader(g, 2);  // the fixed row's cell is still there to click: the column, from row 1, scrolled back
    EXPECT_EQ(QList<int>({g.Row(), g.RowSel(), g.Col(), g.ColSel()}), QList<int>({1, 59, 2, 2}));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(GridControlsTest, TicksAreKeptAsTextAndDrawnAsBoxes) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    const QString ticked(QChar(0xFE));
    g.SetRowHeightMin(400);
    g.SetCol(1);
    for (int r : {1, 2, 3}) {
        g.SetRow(r);
        g.SetCellFontName("Wingdings");
        g.SetText(r == 2 ? ticked : r == 3 ? "Q" : "q");
    }
    g.SetTextMatrix(4, 1, "q");  // a "q" in the grid's own font is a letter
    g.SetRow(5);
    FormDriver d(f);
    EXPECT_EQ(g.TextMatrix(2, 1), ticked);

    const QImage shot = g.viewport()->grab().toImage();
    shot.save(TestArtefactsFolder() + "/FlexGridTicks.png");
    const auto cellImage = [&](int r) { return shot.copy(g.cellRect(r, 1).adjusted(1, 1, -1, -1)); };
    // Pixels other than the cell's background (its corner).
    const auto inked = [](const QImage& img) {
        int drawn = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                drawn += img.pixel(x, y) != img.pixel(img.width() - 1, img.height() - 1);
        return drawn;
    };
    const QImage empty = cellImage(1), tick = cellImage(2), upper = cellImage(3), letter = cellImage(4);
    EXPECT_GT(inked(empty), 0) << "no box drawn for an empty tick";
    EXPECT_EQ(empty, upper) << "\"q\" and \"Q\" are the same empty box";
    EXPECT_GT(inked(tick), inked(empty)) << "a ticked box has its mark";
    EXPECT_NE(letter, empty) << "a plain \"q\" is drawn as a letter";
}

TEST_F(GridControlsTest, BindRecordsetFillsNamesAndRowsFromColumnOne) {
    FrmControles& f = gFrmControles.Get();
    FlexGrid& g = f.grdDatos;
    ado::Recordset rs;
    rs.Open("SELECT CODIGO, DESCRIPCION, CODIGOOPCIONAL FROM MA_CUENTAS WHERE CODIGO IN ('1', '111001', '111002') "
            "ORDER BY CODIGO",
            gDB().gCnn, ado::adOpenStatic, ado::adLockReadOnly);
    g.BindRecordset(rs);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ((QStringList{g.TextMatrix(0, 0), g.TextMatrix(0, 1), g.TextMatrix(0, 2), g.TextMatrix(0, 3)}),
              (QStringList{"", "CODIGO", "DESCRIPCION", "CODIGOOPCIONAL"}));
    EXPECT_EQ(g.TextMatrix(1, 1), "1");
    EXPECT_EQ(g.TextMatrix(1, 3), "");  // NULL
    EXPECT_EQ(g.TextMatrix(3, 2), QString::fromUtf8("Banco Nación cuenta corriente"));
    EXPECT_EQ(g.TextMatrix(3, 0), "");
    EXPECT_FALSE(rs.Eof());  // left on its first row

    ado::Recordset none;
    none.Open("SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 'NINGUNA'", gDB().gCnn, ado::adOpenStatic,
              ado::adLockReadOnly);
    g.BindRecordset(none);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 1), "CODIGO");
    EXPECT_EQ(g.TextMatrix(1, 1), "");
}

// Tab control

TEST_F(GridControlsTest, TabClickCarriesThePreviousTabForCodeAndOperator) {
    FrmControles& f = gFrmControles.Get();
    TabControl& t = f.SSTab1;
    EXPECT_EQ(t.Tabs(), 3);
    EXPECT_EQ(t.TabCaption(2), "Filtros");
    EXPECT_EQ(f.txtEnPagina.Container(), t.Page(1));
    FormDriver d(f);
    EXPECT_FALSE(f.txtEnPagina.isVisible());

    qsizetype start = f.log.size();
    t.SetTab(2);
    t.SetTab(2);  // already there: no Click
    d.clickTab(t, 1);
    EXPECT_EQ(since(f.log, start), (QStringList{"SSTab1_Click 0 -> 2", "SSTab1_Click 2 -> 1"}));
    EXPECT_TRUE(f.txtEnPagina.isVisible());

    // Disabling the current tab keeps it; a disabled tab does not take the operator's click.
    start = f.log.size();
    t.SetTabEnabled(1, false);
    EXPECT_EQ(t.Tab(), 1);
    t.SetTab(0);
    d.clickTab(t, 1);
    EXPECT_EQ(t.Tab(), 0);
    EXPECT_FALSE(t.TabEnabled(1));
    EXPECT_EQ(since(f.log, start), QStringList{"SSTab1_Click 1 -> 0"});
    EXPECT_EQ(errorOf([&] { t.SetTab(3); }), 380);
}

// List view

TEST_F(GridControlsTest, ListViewColumnsItemsAndSorting) {
    FrmControles& f = gFrmControles.Get();
    ListView& l = f.lstList;
    l.SetCheckboxes(true);
    const std::pair<const char*, const char*> rows[] = {
        {"422002", "Neumáticos"}, {"111001", "Caja"}, {"422001", "Combustibles"}};
    for (const auto& [code, text] : rows)
        l.ListItemsAdd(-1, QString(), QString::fromUtf8(code)).SetSubItems(1, QString::fromUtf8(text));
    EXPECT_EQ(l.ColumnHeadersCount(), 2);
    EXPECT_EQ(l.ColumnHeaders(2).Text(), "DESCRIPCION");
    EXPECT_EQ(l.ColumnHeaders(2).Left(), 1200);
    EXPECT_EQ(l.ColumnHeaders(2).Width(), 2400);
    EXPECT_EQ(l.ListItemsCount(), 3);
    EXPECT_EQ(l.ListItems(2).SubItems(1), "Caja");
    EXPECT_EQ(errorOf([&] { l.ListItems(1).SubItems(2); }), 380);

    FormDriver d(f);
    const auto codes = [&] {
        QStringList c;
        for (int i = 1; i <= l.ListItemsCount(); ++i) c << l.ListItems(i).Text();
        return c;
    };
    // The form sorts on ColumnClick, flipping the order each time.
    qsizetype start = f.log.size();
    d.clickColumnHeader(l, 1);
    EXPECT_EQ(codes(), (QStringList{"422002", "422001", "111001"}));
    d.clickColumnHeader(l, 1);
    EXPECT_EQ(codes(), (QStringList{"111001", "422001", "422002"}));
    d.clickColumnHeader(l, 2);
    EXPECT_EQ(l.ListItems(1).SubItems(1), "Neumáticos");
    EXPECT_EQ(since(f.log, start).filter("ColumnClick"),
              (QStringList{"lstList_ColumnClick 1", "lstList_ColumnClick 1", "lstList_ColumnClick 2"}));

    // Ticks and selection by code raise nothing; the operator's click raises ItemClick and Click.
    start = f.log.size();
    l.ListItems(2).SetChecked(true);
    l.ListItems(3).SetSelected(true);
    EXPECT_TRUE(l.ListItems(2).Checked());
    EXPECT_EQ(l.SelectedItem(), &l.ListItems(3));
    EXPECT_TRUE(since(f.log, start).isEmpty());
    d.click(l, 1);
    EXPECT_EQ(since(f.log, start), (QStringList{QString::fromUtf8("lstList_ItemClick 422002"), "lstList_Click"}));
    EXPECT_EQ(l.SelectedItem(), &l.ListItems(1));
    d.check(l, 1);
    EXPECT_TRUE(l.ListItems(1).Checked());

    l.ListItemsClear();
    EXPECT_EQ(l.ListItemsCount(), 0);
    EXPECT_EQ(l.SelectedItem(), nullptr);
}

// Tree view

TEST_F(GridControlsTest, TreeNodesByKeyAndNodeCheckOnlyForTheOperator) {
    FrmControles& f = gFrmControles.Get();
    TreeView& t = f.tvwArbol;
    Node& root = t.NodesAdd("", TreeView::tvwChild, "R", "Plan de cuentas");
    t.NodesAdd("R", TreeView::tvwChild, "C4", "EGRESOS");
    t.NodesAdd("C4", TreeView::tvwChild, "C422001", "Combustibles");
    t.NodesAdd("C4", TreeView::tvwChild, "C422002", "Neumáticos");
    t.NodesAdd("R", TreeView::tvwChild, "C1", "ACTIVO");
    root.SetExpanded(true);
    EXPECT_EQ(t.NodesCount(), 5);
    EXPECT_EQ(t.Nodes(3).Key(), "C422001");
    EXPECT_EQ(t.Nodes(3).Parent()->Key(), "C4");
    EXPECT_EQ(t.Nodes(2).Child()->Key(), "C422001");
    EXPECT_EQ(t.Nodes(3).Next()->Key(), "C422002");
    EXPECT_EQ(t.Nodes(4).Next(), nullptr);
    EXPECT_EQ(t.Nodes(2).Next()->Key(), "C1");

    EXPECT_EQ(errorOf([&] { t.NodesAdd("", TreeView::tvwChild, "C4", "otra"); }), 35602);
    EXPECT_EQ(errorOf([&] { t.NodesAdd("NO", TreeView::tvwChild, "X", "huérfana"); }), 35601);
    EXPECT_EQ(t.NodesCount(), 5);

    FormDriver d(f);
    qsizetype start = f.log.size();
    t.Nodes(5).SetChecked(true);  // by code: no NodeCheck
    EXPECT_TRUE(t.Nodes(5).Checked());
    EXPECT_TRUE(since(f.log, start).isEmpty());

    // The operator's tick raises NodeCheck once; the handler's ticks by code below it raise nothing more.
    t.Nodes(2).EnsureVisible();
    d.check(t, t.Nodes(2));
    EXPECT_EQ(since(f.log, start), QStringList{"tvwArbol_NodeCheck C4"});
    EXPECT_TRUE(t.Nodes(2).Checked());
    EXPECT_TRUE(t.Nodes(3).Checked());
    EXPECT_TRUE(t.Nodes(4).Checked());
    EXPECT_EQ(t.SelectedItem(), &t.Nodes(2));

    start = f.log.size();
    d.dblClick(t, t.Nodes(4));
    EXPECT_TRUE(since(f.log, start).contains("tvwArbol_DblClick"));

    t.NodesClear();
    EXPECT_EQ(t.NodesCount(), 0);
    t.NodesAdd("", TreeView::tvwChild, "C4", "EGRESOS");  // the key is free again
    EXPECT_EQ(t.NodesCount(), 1);
}

// Filter grid

TEST_F(GridControlsTest, FilterGridRowsChoicesAndRemoval) {
    FrmControles& f = gFrmControles.Get();
    ReportControl& r = f.wndReportControl;
    EXPECT_EQ(r.RecordCount(), 0);
    r.AddRecord({"PATENTE", "Igual", "'AB123CD'", ""});
    r.AddRecord({"MARCA", "Distinto", "'FIAT'", "Y"});
    r.AddRecord({"MODELO", "Mayor", "2010", "O"});
    EXPECT_EQ(r.rowCount(), 0);  // shown at Populate
    r.Populate();
    EXPECT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.RecordCount(), 3);
    EXPECT_EQ(r.Cell(1, 0), "MARCA");
    EXPECT_EQ(r.Choices(3), (QStringList{"Y", "O"}));
    EXPECT_FALSE(r.AllowEdit(1));
    EXPECT_TRUE(r.AllowEdit(2));
    r.SetCell(0, 3, "Y");
    EXPECT_EQ(r.Cell(0, 3), "Y");

    FormDriver d(f);
    d.pickChoice(r, 0, 1, "Distinto");
    EXPECT_EQ(r.Cell(0, 1), "Distinto");
    EXPECT_EQ(r.item(0, 1)->text(), "Distinto");

    qsizetype start = f.log.size();
    QTest::mouseClick(r.viewport(), Qt::LeftButton, {}, r.visualRect(r.model()->index(1, 0)).center());
    d.key(r, vbKeyDelete);
    EXPECT_EQ(since(f.log, start).filter("wndReportControl"), QStringList{"wndReportControl_RemoveRequested 1"});
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.Cell(1, 0), "MODELO");

    r.clearSelection();
    r.selectRow(0);
    r.CutSelected();
    EXPECT_EQ(QApplication::clipboard()->text(), "PATENTE\tDistinto\t'AB123CD'\tY");
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.rowCount(), 1);
    EXPECT_FALSE(r.IsGroupRow(0));

    EXPECT_EQ(errorOf([&] { r.Cell(1, 0); }), 381);
    r.RemoveAll();
    r.Populate();
    EXPECT_EQ(r.RecordCount(), 0);
    EXPECT_EQ(r.FocusedRow(), -1);
}

// Web browser

TEST_F(GridControlsTest, WebBrowserPreviewReachesTheOperator) {
    FrmControles& f = gFrmControles.Get();
    WebBrowser& b = f.brwVista;
    const QString file = tempFile("vista.html");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<html><head><title>Reporte Unidarios</title></head>"
                  "<body><table><tr><td>PATENTE</td><td>Cami\xF3n AB123CD</td></tr></table></body></html>");
    }
    b.Navigate("about:blank");
    EXPECT_TRUE(b.Document().isEmpty());
    b.Navigate(file);
    b.ExecWB(WebBrowser::OLECMDID_PRINTPREVIEW, 0);
    ASSERT_FALSE(op.prompts().isEmpty());
    const ui::Prompt& preview = op.prompts().last();
    EXPECT_EQ(preview.kind, ui::Prompt::Preview);
    EXPECT_EQ(preview.title, "Reporte Unidarios");
    EXPECT_TRUE(preview.text.contains(QString::fromUtf8("Camión AB123CD"))) << preview.text.toStdString();
    EXPECT_EQ(op.pending(), 0);

    EXPECT_EQ(errorOf([&] { b.Navigate(tempFile("no-existe.html")); }), 53);
    EXPECT_EQ(errorOf([&] { b.ExecWB(6, 0); }), 5);
}

// Unload

TEST_F(GridControlsTest, UnloadPutsTheControlsBackAsDesigned) {
    FrmControles& f = gFrmControles.Get();
    FormDriver d(f);
    f.grdDatos.SetRows(20);
    f.grdDatos.SetColWidth(1, 2400);
    f.grdDatos.SetTextMatrix(3, 1, "AB123CD");
    f.grdDatos.SetRow(3);
    f.SSTab1.SetTab(2);
    f.SSTab1.SetTabEnabled(0, false);
    f.lstList.ListItemsAdd(-1, QString(), "111001");
    f.tvwArbol.NodesAdd("", TreeView::tvwChild, "R", "Plan de cuentas");
    f.wndReportControl.AddRecord({"PATENTE", "Igual", "'AB123CD'", ""});
    f.wndReportControl.Populate();
    ASSERT_TRUE(f.Unload());

    // The next touch loads the form again, with its controls as the constructor left them.
    EXPECT_EQ(f.grdDatos.Rows(), 6);
    EXPECT_EQ(f.grdDatos.TextMatrix(3, 1), "");
    EXPECT_EQ(f.grdDatos.ColWidth(1), 960);
    EXPECT_EQ(f.grdDatos.Row(), 1);
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_TRUE(f.SSTab1.TabEnabled(0));
    EXPECT_EQ(f.lstList.ListItemsCount(), 0);
    EXPECT_EQ(f.lstList.ColumnHeadersCount(), 2);
    EXPECT_EQ(f.tvwArbol.NodesCount(), 0);
    f.tvwArbol.NodesAdd("", TreeView::tvwChild, "R", "Plan de cuentas");  // the key is free again
    EXPECT_EQ(f.wndReportControl.RecordCount(), 0);
    EXPECT_EQ(f.wndReportControl.rowCount(), 0);
}

// Layout

TEST_F(GridControlsTest, AFormHoldingTheControlsPassesTheLayoutCheck) {
    FrmControles& f = gFrmControles.Get();
    f.grdDatos.SetTextMatrix(0, 1, "PATENTE");
    f.lstList.ListItemsAdd(-1, QString(), "111001").SetSubItems(1, "Caja");
    f.tvwArbol.NodesAdd("", TreeView::tvwChild, "R", "Plan de cuentas");
    f.wndReportControl.AddRecord({"PATENTE", "Igual", "'AB123CD'", ""});
    f.wndReportControl.Populate();
    FormDriver d(f);
    f.SSTab1.SetTab(1);
    d.checkLayout("FrmControles");
}

}  // namespace
