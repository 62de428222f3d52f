// The fleet main window offscreen on the demo company, started as the program starts it: the login, the fleet in
// the grid, each view from the combo, the expiry colours, the vehicle filter, saved views and the designer, the
// empty fleet, the numbering, the grid's keys and the commands whose screens come later.
#include "PrincipalTest.h"

#include "data/Configuracion.h"
#include "data/Globales.h"
#include "platform/ui/Operator.h"
#include "views/FrmFiltros.h"

#include <QDate>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

class Principal : public PrincipalTest {
protected:
    // A plate of the demo fleet as stored (the old format right-justified with a blank).
    static QString patente(const QString& condicion) {
        return vb::CStr(valor("SELECT TOP 1 PATENTE FROM MA_UNIDARIOS WHERE " + condicion + " ORDER BY ID"));
    }

    // The view chosen from the combo as the operator does.
    void vista(FrmPrincipalUnidarios& f, const QString& nombre) {
        driver->choose(f.cboVista, indice(f.cboVista, nombre));
    }
    // The vehicle chosen from the combo: the entry of a plate.
    void unidario(FrmPrincipalUnidarios& f, const QString& placa) {
        for (int i = 0; i < f.CmbUnidarios.ListCount(); ++i)
            if (f.CmbUnidarios.List(i).trimmed().startsWith(placa.trimmed() + " - ")) {
                driver->choose(f.CmbUnidarios, i);
                return;
            }
        ADD_FAILURE() << "no vehicle " << placa.toStdString();
    }
    // The first column of a statement's rows, trimmed.
    static QStringList primeraColumna(const QString& sql, const QString& campo) {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(sql);
        for (; !rs.Eof(); rs.MoveNext()) r << vb::CStr(rs.Fields(campo).Value()).trimmed();
        return r;
    }
    static QStringList sinVacios(QStringList l) {
        l.removeAll(QString());
        return l;
    }
    // The rows as a set: the grid pages in its own order.
    static QStringList juego(QStringList l) {
        l.removeAll(QString());
        l.sort();
        return l;
    }
    void esperaNoConstruida(const QString& funcion) {
        op.answer(ui::vbOK,
                  QStringLiteral("La función \"") + funcion + QStringLiteral("\" todavía no está construida"));
    }
};

// Replaces a box's text as the operator does.
void reemplazaTexto(FormDriver& d, vb::TextBox& caja, const QString& texto) {
    d.focus(caja);
    d.key(caja, vb::vbKeyHome);
    d.key(caja, vb::vbKeyEnd, vb::vbShiftMask);
    d.key(caja, vb::vbKeyDelete);
    if (!texto.isEmpty()) d.type(caja, texto);
}

}  // namespace

TEST_F(Principal, StartsThroughTheLoginOnTheFleet) {
    // Started without a string: the operator logs in through the connection dialog.
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& a = d.form<frmAcceso>();
        reemplazaTexto(d, a.TxtUserId, "OPERADOR");
        reemplazaTexto(d, a.TxtUserPassword, "operador");
        reemplazaTexto(d, a.TxtDbName, "EMPRESA");
        reemplazaTexto(d, a.TxtServidor, ado::embeddedServer());
        d.key(a.TxtServidor, vb::vbKeyReturn);
        d.key(vb::vbKeyReturn);
    }));
    FrmPrincipalUnidarios& f = arranca(QString());
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "OPERADOR");
    EXPECT_EQ(f.Caption(), "Actualización de Unidarios");
    EXPECT_EQ(f.WindowState(), vb::Form::vbMaximized);

    // The general list, once more by the choice of "General", with the plates as the key.
    QmDbGridA& g = f.QmDbGridA1;
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM VT_UNIDARIOS");
    EXPECT_EQ(g.PrimaryKey(), "PATENTE");
    EXPECT_EQ(g.PageSize(), 2000);
    EXPECT_TRUE(g.pCheckList);
    EXPECT_FALSE(g.ConfigEnabled());
    EXPECT_EQ(juego(columna(f, "PATENTE")), juego(primeraColumna("SELECT PATENTE FROM VT_UNIDARIOS", "PATENTE")));
    EXPECT_EQ(filas(f), 40);

    QStringList vistas;
    for (int i = 0; i < f.cboVista.ListCount(); ++i) vistas << f.cboVista.List(i);
    EXPECT_EQ(vistas, (QStringList{"General", "Gastos", "Resumen Gastos", "Vencimiento", "CONFIGURAR VISTA"}));
    EXPECT_EQ(f.cboVista.Text(), "General");
    EXPECT_EQ(f.CmbUnidarios.Text(), "");
    EXPECT_EQ(f.CmbUnidarios.ListCount(), cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"));
    EXPECT_FALSE(f.cmdModificar.Visible());
    EXPECT_FALSE(f.cmdVerCpt.Visible());
    EXPECT_FALSE(f.FhOcx1.Visible());
    EXPECT_EQ(f.sbStatusBar.Panels("USUARIO").Text(), "Uid: OPERADOR");
    EXPECT_EQ(f.sbStatusBar.Panels("BASEDEDATOS").Text(), "Db: EMPRESA");
    EXPECT_EQ(driver->focused(), g.MsFlexGrid);
    EXPECT_EQ(g.MsFlexGrid->Row(), 1);
    EXPECT_FALSE(gCartel().TieneFormulario() && gCartel().Formulario().isVisible());
    EXPECT_TRUE(f.SkinFramework1.Calls().join(' ').contains("ApplyWindow(FrmPrincipalUnidarios)"));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Principal, EachViewFromTheComboWithItsStatementAndRows) {
    FrmPrincipalUnidarios& f = arranca();
    QmDbGridA& g = f.QmDbGridA1;

    vista(f, "Gastos");
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM VT_CCOSTOS_GASTOS order by fecha desc");
    EXPECT_EQ(g.PrimaryKey(), "CODIGO");
    EXPECT_EQ(g.pCamposTotalizar, "importe");
    EXPECT_EQ(juego(columna(f, "CODIGO")), juego(primeraColumna("SELECT CODIGO FROM VT_CCOSTOS_GASTOS", "CODIGO")));
    EXPECT_TRUE(f.cmdModificar.Visible());
    EXPECT_TRUE(f.cmdVerCpt.Visible());
    EXPECT_TRUE(f.FhOcx1.Visible());

    // A period set in the date control narrows the expenses once the view is applied again.
    f.FhOcx1.CargarPeriodo(QString(), "01/03/2026", "30/04/2026");
    driver->click(f.cmdRecargar);
    EXPECT_EQ(g.sql().trimmed(),
              "SELECT * FROM VT_CCOSTOS_GASTOS where fecha >= '20260301' and fecha <= '20260430'order by fecha desc");
    EXPECT_EQ(juego(columna(f, "CODIGO")),
              juego(primeraColumna("SELECT CODIGO FROM VT_CCOSTOS_GASTOS WHERE fecha BETWEEN '20260301' AND '20260430'",
                                   "CODIGO")));

    vista(f, "Resumen Gastos");
    EXPECT_TRUE(g.sql().contains("CCOSTO = c.CODIGO    and fecha >= '20260301' and fecha <= '20260430' )  AS Total"));
    const QStringList centros = primeraColumna(g.sql(), "ccosto");
    EXPECT_FALSE(centros.isEmpty());
    EXPECT_EQ(juego(columna(f, "ccosto")), juego(centros));
    // Each view shows the commands that act on it: the summary has no voucher to edit or show, but a period.
    EXPECT_FALSE(f.cmdModificar.Visible());
    EXPECT_FALSE(f.cmdVerCpt.Visible());
    EXPECT_TRUE(f.FhOcx1.Visible());

    vista(f, "Vencimiento");
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM MA_UNIDARIOS_VENCIMIENTO");
    EXPECT_EQ(g.PrimaryKey(), "PATENTE");
    EXPECT_EQ(juego(columna(f, "PATENTE")),
              juego(primeraColumna("SELECT PATENTE FROM MA_UNIDARIOS_VENCIMIENTO", "PATENTE")));
    EXPECT_FALSE(f.cmdModificar.Visible());
    EXPECT_FALSE(f.cmdVerCpt.Visible());
    EXPECT_FALSE(f.FhOcx1.Visible());

    vista(f, "Gastos");
    vista(f, "General");
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM VT_UNIDARIOS");
    EXPECT_EQ(juego(columna(f, "PATENTE")), juego(primeraColumna("SELECT PATENTE FROM VT_UNIDARIOS", "PATENTE")));
    EXPECT_FALSE(f.cmdModificar.Visible());
    EXPECT_FALSE(f.cmdVerCpt.Visible());
    EXPECT_FALSE(f.FhOcx1.Visible());

    // A list handed over with the lookup limit loses it; with the limit 500 a TOP 5000 stays whole.
    GrabaCfg("TopConsArt", vb::Variant(QStringLiteral("500")));
    f.CargarDatos("SELECT TOP 500 * FROM VT_UNIDARIOS");
    EXPECT_EQ(g.sql().trimmed(), "SELECT  * FROM VT_UNIDARIOS");
    f.CargarDatos("SELECT TOP 5000 * FROM VT_UNIDARIOS");
    EXPECT_EQ(g.sql().trimmed(), "SELECT TOP 5000 * FROM VT_UNIDARIOS");
    EXPECT_EQ(op.pending(), 0);
}

// The summary's Total is money, whatever the view before it totalled: each vehicle's balance with thousands
// separators and two decimals, right-justified, and the page's total on a last, yellow row.
TEST_F(Principal, TheExpenseSummaryShowsItsTotalAsMoney) {
    FrmPrincipalUnidarios& f = arranca();
    QmDbGridA& g = f.QmDbGridA1;
    vista(f, "Gastos");
    vista(f, "Resumen Gastos");
    EXPECT_EQ(g.pCamposTotalizar, "Total");

    // The list as the provider gives it: Total is money, each cost centre's balance.
    ado::Recordset rs = gDB().gCnn.Execute(g.sql());
    EXPECT_EQ(rs.Fields("Total").Type(), ado::adCurrency);
    QHash<QString, vb::Currency> saldos;
    vb::Currency suma;
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant v = rs.Fields("Total").Value();
        const vb::Currency saldo = v.isNull() ? vb::Currency() : vb::CCur(v);
        saldos.insert(vb::CStr(rs.Fields("ccosto").Value()).trimmed(), saldo);
        suma += saldo;
    }
    const QLocale ar(QLocale::Spanish, QLocale::Argentina);
    const auto dinero = [&](const vb::Currency& c) { return ar.toString(c.toDouble(), 'f', 2); };

    const vb::FlexGrid& grilla = *g.MsFlexGrid;
    const int total = f.BuscarColumna("Total"), centro = f.BuscarColumna("ccosto");
    ASSERT_GE(total, 1);
    ASSERT_EQ(grilla.Rows() - 2, saldos.size());
    bool miles = false;
    for (int r = 1; r < grilla.Rows() - 1; ++r) {
        const QString celda = grilla.TextMatrix(r, total);
        EXPECT_EQ(celda.size(), 15) << celda.toStdString();
        EXPECT_EQ(celda.trimmed(), dinero(saldos.value(grilla.TextMatrix(r, centro).trimmed())));
        miles = miles || celda.contains(u'.');
    }
    EXPECT_TRUE(miles);
    const int ultima = grilla.Rows() - 1;
    EXPECT_EQ(grilla.TextMatrix(ultima, total).trimmed(), dinero(suma));
    EXPECT_EQ(grilla.CellBackColorAt(ultima, total), vb::RGB(255, 255, 0));
    // The page's end as the operator reaches it, for the picture of the total.
    driver->key(*g.MsFlexGrid, vb::vbKeyEnd, vb::vbCtrlMask);
    EXPECT_EQ(grilla.Row(), ultima);
    driver->checkLayout(QStringLiteral("FrmPrincipalUnidarios_ResumenGastosTotal"), {{"StatusBar1", "Pbar"}});
    EXPECT_EQ(op.pending(), 0);
}

// Newest first by the date itself: the grid shows dates as dd/mm/yyyy text under the column's name, and the year of
// demo expenses has days (31/01, 01/12) whose text order is not their date order.
TEST_F(Principal, ExpensesAreListedNewestFirstByTheirDate) {
    FrmPrincipalUnidarios& f = arranca();
    vista(f, "Gastos");
    QList<QDate> fechas;
    for (const QString& t : sinVacios(columna(f, "fecha"))) {
        fechas << QDate::fromString(t, "dd/MM/yyyy");
        ASSERT_TRUE(fechas.last().isValid()) << t.toStdString();
    }
    ASSERT_EQ(fechas.size(), cuenta("SELECT COUNT(*) FROM VT_CCOSTOS_GASTOS"));
    EXPECT_TRUE(std::is_sorted(fechas.rbegin(), fechas.rend()));
    EXPECT_EQ(fechas.first(), vb::CDate(valor("SELECT MAX(fecha) FROM VT_CCOSTOS_GASTOS")).date());
    EXPECT_EQ(fechas.last(), vb::CDate(valor("SELECT MIN(fecha) FROM VT_CCOSTOS_GASTOS")).date());

    // A period keeps the order.
    f.FhOcx1.CargarPeriodo(QString(), "15/01/2026", "15/03/2026");
    driver->click(f.cmdRecargar);
    QStringList textos = sinVacios(columna(f, "fecha"));
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.first().left(5), vb::CDate(valor("SELECT MAX(fecha) FROM VT_CCOSTOS_GASTOS WHERE fecha <= "
                                                      "'20260315'"))
                                          .date()
                                          .toString("dd/MM"));
    EXPECT_TRUE(textos.last().endsWith("/01/2026")) << textos.last().toStdString();
}

TEST_F(Principal, ExpiryColoursOnAFixedDayAndTheRowHighlightPutBack) {
    const QString pa = patente("ID = 1").trimmed(), pb = patente("ID = 2").trimmed();
    ejecuta(
        "UPDATE MA_UNIDARIOS SET VTO_SEGURO = '20231231', VTO_C_VERDE = '20250101', VTO_VTV = '20240615' "
        "WHERE ID = 1");
    ejecuta("UPDATE MA_UNIDARIOS SET VTO_SEGURO = NULL, VTO_C_VERDE = '20240614', VTO_VTV = NULL WHERE ID = 2");
    ejecuta("UPDATE MA_UNIDARIOS SET VTO_VTV = '20240101' WHERE ID > 2");  // down to the last row, coloured
    SetHoyPrincipal([] { return QDate(2024, 6, 15); });
    FrmPrincipalUnidarios& f = arranca();
    vista(f, "Vencimiento");
    vb::FlexGrid& m = *f.QmDbGridA1.MsFlexGrid;
    // The colouring leaves the list on its first row, in view, with the focus on it (once the progress window that
    // was active meanwhile has closed).
    driver->activate();
    EXPECT_EQ(m.Row(), 1);
    EXPECT_EQ(m.verticalScrollBar()->value(), 0);
    EXPECT_EQ(driver->focused(), &m);
    const int seguro = f.BuscarColumna("VTO_SEGURO"), verde = f.BuscarColumna("VTO_C_VERDE"),
              vtv = f.BuscarColumna("VTO_VTV");
    ASSERT_GE(seguro, 0);
    const int a = int(columna(f, "PATENTE").indexOf(pa)) + 1, b = int(columna(f, "PATENTE").indexOf(pb)) + 1;
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(m.TextMatrix(a, seguro).trimmed(), "31/12/2023");
    EXPECT_EQ(m.CellBackColorAt(a, seguro), flota::kRojoVencido);
    EXPECT_EQ(m.CellBackColorAt(a, verde), flota::kVerdeVigente);
    EXPECT_EQ(m.CellBackColorAt(a, vtv), flota::kVerdeVigente);  // today's date is still in force
    EXPECT_EQ(m.CellBackColorAt(b, verde), flota::kRojoVencido);
    const uint32_t vacia = m.CellBackColorAt(b, seguro);
    EXPECT_NE(vacia, flota::kRojoVencido);
    EXPECT_NE(vacia, flota::kVerdeVigente);

    // Leaving the grid paints its current row; coming back puts back what the row showed. The grid's own
    // highlight of a clicked row gives the expiry colours back when another row is clicked.
    driver->clickCell(m, a, 1);
    const uint32_t gris = m.CellBackColorAt(a, seguro);
    driver->focus(f.CmbUnidarios);
    EXPECT_EQ(m.CellBackColorAt(a, seguro), vb::RGB(200, 200, 255));
    EXPECT_EQ(m.CellBackColorAt(a, 0), vb::RGB(200, 200, 255));
    driver->focus(*f.QmDbGridA1.MsFlexGrid);
    EXPECT_EQ(m.CellBackColorAt(a, seguro), gris);
    EXPECT_EQ(m.Row(), a);
    driver->clickCell(m, b, 1);
    EXPECT_EQ(m.CellBackColorAt(a, seguro), flota::kRojoVencido);
    EXPECT_EQ(m.CellBackColorAt(a, verde), flota::kVerdeVigente);
    EXPECT_EQ(m.CellBackColorAt(a, vtv), flota::kVerdeVigente);
}

TEST_F(Principal, AVehicleChosenNarrowsEveryView) {
    // A tractor of the old plate format: stored right-justified, as the vehicle form writes short texts.
    const QString guardada = patente("TIPO = 'T' AND PATENTE LIKE ' %'");
    const QString placa = guardada.trimmed();
    ASSERT_EQ(guardada, " " + placa);
    FrmPrincipalUnidarios& f = arranca();
    QmDbGridA& g = f.QmDbGridA1;

    unidario(f, placa);
    vista(f, "Gastos");
    const QStringList descripciones = juego(columna(f, "DESCRIPCION"));
    EXPECT_FALSE(descripciones.isEmpty());
    EXPECT_EQ(descripciones, QStringList(descripciones.size(), placa));
    EXPECT_EQ(
        juego(columna(f, "CODIGO")),
        juego(primeraColumna("SELECT CODIGO FROM VT_CCOSTOS_GASTOS WHERE DESCRIPCION = '" + guardada + "'", "CODIGO")));
    vista(f, "Resumen Gastos");
    EXPECT_EQ(juego(columna(f, "PATENTE")), QStringList{placa});
    vista(f, "General");
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM VT_UNIDARIOS WHERE LTRIM(RTRIM(PATENTE)) = '" + placa + "'");
    EXPECT_EQ(juego(columna(f, "PATENTE")), QStringList{placa});
    // The expiry view's own condition and the list loader's both apply.
    vista(f, "Vencimiento");
    EXPECT_EQ(g.sql().trimmed(), "SELECT * FROM MA_UNIDARIOS_VENCIMIENTO where LTRIM(RTRIM(patente)) = '" + placa +
                                     "' AND LTRIM(RTRIM(PATENTE)) = '" + placa + "'");
    EXPECT_EQ(juego(columna(f, "PATENTE")), QStringList{placa});

    // A typed text without "-" names no plate: the loader reports it, and Ignore loads the whole list.
    f.CmbUnidarios.SetText(placa);
    op.answer(ui::vbIgnore);
    vista(f, "General");
    ASSERT_FALSE(op.prompts().isEmpty());
    EXPECT_EQ(op.prompts().last().title.contains("Cargar Datos") || op.prompts().last().text.contains("Cargar Datos"),
              true);
    EXPECT_EQ(juego(columna(f, "PATENTE")), juego(primeraColumna("SELECT PATENTE FROM VT_UNIDARIOS", "PATENTE")));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Principal, ASavedViewIsDesignedListedFavouredAndLoaded) {
    FrmPrincipalUnidarios& f = arranca();
    // The picture opens the designer on the vehicles, with the plate and the ID kept.
    op.modal(FormDriver::modal([this](FormDriver& d) {
        auto& dis = d.form<FrmFiltros>();
        EXPECT_EQ(dis.Tabla, "MA_UNIDARIOS");
        d.type(dis.cboFiltros, "Tractores");
        d.click(dis.CmdSiguiente);
        for (int i = 0; i < dis.lstTodos.ListCount(); ++i)
            if (dis.lstTodos.List(i).compare("Tipo", Qt::CaseInsensitive) == 0) d.click(dis.lstTodos, i);
        d.click(dis.CmdAgregarCampo);
        d.click(dis.CmdSiguiente);
        for (int i = 0; i < dis.cboField.ListCount(); ++i)
            if (dis.cboField.List(i).compare("Tipo", Qt::CaseInsensitive) == 0) d.choose(dis.cboField, i);
        d.choose(dis.cboOperator, 0);
        d.type(dis.cboValue, "T");
        d.click(dis.CmdAgregar);
        d.click(dis.CmdEjecutar);
    }));
    driver->click(f.ImgConfig);
    EXPECT_EQ(f.cboVista.Text(), "Tractores");
    const QStringList tractores = primeraColumna("SELECT PATENTE FROM MA_UNIDARIOS WHERE TIPO = 'T'", "PATENTE");
    EXPECT_FALSE(tractores.isEmpty());
    EXPECT_EQ(juego(columna(f, "PATENTE")), juego(tractores));
    EXPECT_FALSE(gFrmFiltros.Exists());  // released after use

    // The next start lists it; chosen, it is loaded again.
    driver.reset();
    FrmPrincipalUnidarios& otra = arranca();
    ASSERT_TRUE(otra.cboVista.List(4) == "Tractores");
    EXPECT_EQ(otra.cboVista.List(5), "CONFIGURAR VISTA");
    vista(otra, "Tractores");
    EXPECT_EQ(juego(columna(otra, "PATENTE")), juego(tractores));

    // Marked as the favourite: named at start, the general list still shown until "&Recargar".
    GrabaCfg("CC_FAV_Tractores", vb::Variant(vb::App::EXEName()));
    driver.reset();
    FrmPrincipalUnidarios& tercera = arranca();
    EXPECT_EQ(tercera.cboVista.Text().toUpper(), "TRACTORES");  // the mark is stored upper-cased
    EXPECT_EQ(tercera.cboVista.ListCount(), 6);
    EXPECT_EQ(juego(columna(tercera, "PATENTE")), juego(primeraColumna("SELECT PATENTE FROM VT_UNIDARIOS", "PATENTE")));
    driver->click(tercera.cmdRecargar);
    EXPECT_EQ(juego(columna(tercera, "PATENTE")), juego(tractores));

    // The designer closed without a view: the list stays.
    op.modal(FormDriver::modal([](FormDriver& d) { d.key(vb::vbKeyEscape); }));
    driver->click(tercera.ImgConfig);
    EXPECT_EQ(juego(columna(tercera, "PATENTE")), juego(tractores));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(Principal, AnEmptyFleetOpensTheVehicleFormThenShowsTheEmptyWindow) {
    ejecuta("DELETE FROM MA_UNIDARIOS");
    // Closed without a vehicle, the window opens on the empty fleet.
    op.modal(FormDriver::modal([](FormDriver& d) {
        EXPECT_EQ(d.form().Name(), "frmMA_Unidr");
        d.key(vb::vbKeyEscape);
    }));
    FrmPrincipalUnidarios& f = arranca();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(f.CmbUnidarios.ListCount(), 0);
    EXPECT_TRUE(sinVacios(columna(f, "PATENTE")).isEmpty());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Principal, VehiclesWithoutANumberGetTheNextOnes) {
    const int maximo = cuenta("SELECT MAX(ID) FROM MA_UNIDARIOS");
    const QString sinNumero = patente("ID = 2"), enCero = patente("ID = 3");
    ejecuta("UPDATE MA_UNIDARIOS SET ID = NULL WHERE ID = 2");
    ejecuta("UPDATE MA_UNIDARIOS SET ID = 0 WHERE ID = 3");  // 0 counts as none, as the empty text equals it
    arranca();
    const int a = cuenta("SELECT ID FROM MA_UNIDARIOS WHERE PATENTE = '" + sinNumero + "'");
    const int b = cuenta("SELECT ID FROM MA_UNIDARIOS WHERE PATENTE = '" + enCero + "'");
    EXPECT_EQ(std::min(a, b), maximo + 1);
    EXPECT_EQ(std::max(a, b), maximo + 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE ID IS NULL OR ID = 0"), 0);

    // Numbers are whole numbers of 16 bits: past 32767 the vehicle keeps no number and the window still opens.
    driver.reset();
    ejecuta("UPDATE MA_UNIDARIOS SET ID = 32767 WHERE ID = 1");
    ejecuta("UPDATE MA_UNIDARIOS SET ID = NULL WHERE ID = 4");
    FrmPrincipalUnidarios& f = arranca();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE ID IS NULL"), 1);
    EXPECT_EQ(filas(f), 40);
}

TEST_F(Principal, GridKeysAndCommandsAsTheOperatorUsesThem) {
    FrmPrincipalUnidarios& f = arranca();
    vb::FlexGrid& m = *f.QmDbGridA1.MsFlexGrid;
    // The buttons of screens still to come say so.
    esperaNoConstruida("Nuevo Gasto");
    driver->click(f.cmdNuevo);
    vista(f, "Gastos");
    esperaNoConstruida("Ver Comprobante");
    driver->click(f.cmdVerCpt);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();

    // Other keys do nothing here; Esc in the grid and its exit button end the program.
    driver->key(m, vb::vbKeyDown);
    EXPECT_THROW(driver->key(m, vb::vbKeyEscape), ui::ProgramEnded);
    EXPECT_THROW(driver->press(f.QmDbGridA1.Toolbar3, "SALIR"), ui::ProgramEnded);
}

TEST_F(Principal, ResizingFollowsTheWindowAndTheLayoutHolds) {
    FrmPrincipalUnidarios& f = arranca();
    f.SetWindowState(vb::Form::vbNormal);
    f.SetWidth(19200);
    f.SetHeight(10800);
    EXPECT_EQ(f.QmDbGridA1.Width(), 19000);
    EXPECT_LE(f.QmDbGridA1.Top() + f.QmDbGridA1.Height(), f.Height() - f.sbStatusBar.Height());
    EXPECT_GE(f.QmDbGridA1.Top() + f.QmDbGridA1.Height(), f.Height() - f.sbStatusBar.Height() - 100);
    // The status bar's panels share the new width to its right edge.
    vb::StatusBar& barra = f.sbStatusBar;
    const QRect ultimo = barra.Panels(barra.PanelCount()).label().geometry();
    EXPECT_EQ(ultimo.x() + ultimo.width(), barra.width());
    // The grid's progress bar is drawn on its own status bar while a list loads.
    driver->checkLayout("FrmPrincipalUnidarios_1280x720", {{"StatusBar1", "Pbar"}});
    // Too small a window leaves the grid as it was.
    const int ancho = f.QmDbGridA1.Width(), alto = f.QmDbGridA1.Height();
    f.SetWidth(150);
    f.SetHeight(900);
    EXPECT_EQ(f.QmDbGridA1.Width(), ancho);
    EXPECT_EQ(f.QmDbGridA1.Height(), alto);
    // The close box ends the program.
    EXPECT_THROW(driver->close(), ui::ProgramEnded);
}

// Each view as the operator sees it on a 1280x720 screen, the window maximised: the layout check, and the status
// bar's panels to the window's right edge with the cash box's name whole.
TEST_F(Principal, EveryViewHoldsTheLayoutAt1280x720) {
    FrmPrincipalUnidarios& f = arranca();
    ASSERT_EQ(f.WindowState(), vb::Form::vbMaximized);
    vb::StatusBar& barra = f.sbStatusBar;
    const QRect ultimo = barra.Panels(barra.PanelCount()).label().geometry();
    EXPECT_EQ(ultimo.x() + ultimo.width(), barra.width());
    EXPECT_EQ(barra.width(), f.width());
    for (const char* v : {"General", "Gastos", "Resumen Gastos", "Vencimiento"}) {
        SCOPED_TRACE(v);
        vista(f, v);
        driver->checkLayout(QStringLiteral("FrmPrincipalUnidarios_") + QString::fromLatin1(v).remove(' '),
                            {{"StatusBar1", "Pbar"}});
    }
}
