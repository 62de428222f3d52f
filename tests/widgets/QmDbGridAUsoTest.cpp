// The paged grid as the operator uses a loaded list, on a host form with real clicks and keys: the column chooser
// (ticks, arrows held down, applying, the choice saved and read back at the next load), the search on the shown
// page and over all pages, the sort images on several columns, the page buttons and the page-size limits, the final
// total row and the print preview.
#include "GrillaFuncionesTest.h"

#include "data/Globales.h"
#include "platform/controls/WebBrowser.h"
#include "platform/vb/App.h"
#include "widgets/BusquedaGrilla.h"
#include "widgets/ColumnasUsuario.h"
#include "widgets/QmDbGridA.h"

#include <QDir>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class FrmHost : public vb::Form {
public:
    explicit FrmHost(const QString& nombre = QStringLiteral("FrmHost")) : vb::Form(nombre) {
        SetWidth(16200);
        SetHeight(8400);
        grilla.Move(0, 0, 15600, 7200);
        connect(&grilla, &QmDbGridA::GridCargado, this, [this](int& p) { lecturas << p; });
    }
    QmDbGridA grilla{this, QStringLiteral("QmDbGridA1")};
    QList<int> lecturas;  // the page of every page read
};

constexpr const char* kSelect = "SELECT NOMBRE, FECHA, IMPORTE, ID FROM GRILLA_PRUEBA ORDER BY ID";

class QmDbGridAUsoTest : public GrillaFuncionesTest {
protected:
    void SetUp() override {
        GrillaFuncionesTest::SetUp();
        creaTablaPrueba();
        abre();
    }
    void TearDown() override {
        driver.reset();
        host.reset();
        GrillaFuncionesTest::TearDown();
    }
    // A host form (the previous one closed) loading the grid as the hosts do.
    void abre(const QString& nombre = QStringLiteral("FrmHost")) {
        driver.reset();
        host.reset();
        host = std::make_unique<FrmHost>(nombre);
        driver = std::make_unique<FormDriver>(*host);
    }
    QmDbGridA& g() const { return host->grilla; }
    vb::FlexGrid& f() const { return host->grilla.MsFlexGrid1; }
    void carga(bool columnas, const QString& sql = QString::fromLatin1(kSelect), int pageSize = 20) {
        g().Setsql(sql);
        g().SetPrimaryKey(QStringLiteral("ID"));
        g().SetPageSize(pageSize);
        g().SetColumnas(columnas);
        g().LoadQmDBGrid();
    }
    QStringList encabezados() const {
        QStringList r;
        for (int c = 1; c < f().Cols(); ++c) r << f().TextMatrix(0, c);
        return r;
    }
    QStringList columna(int c) const {
        QStringList r;
        for (int i = 1; i < f().Rows(); ++i) r << f().TextMatrix(i, c).trimmed();
        return r;
    }
    // The chooser's list: each entry, "+" before a ticked one.
    QStringList lista() const {
        QStringList r;
        for (int i = 0; i < g().LstCampos.ListCount(); ++i)
            r << (g().LstCampos.Selected(i) ? QStringLiteral("+") : QString()) + g().LstCampos.List(i);
        return r;
    }
    QStringList combo(vb::ComboBox& c) const {
        QStringList r;
        for (int i = 0; i < c.ListCount(); ++i) r << c.List(i);
        return r;
    }
    // An arrow pressed and released `ms` later, as a hand does: the release arrives while the press waits.
    bool aprieta(vb::Label& flecha, vb::Shape& forma, int ms) {
        bool formaVista = false;
        QTimer::singleShot(ms, host.get(), [&] {
            formaVista = forma.Visible();
            QTest::mouseRelease(FormDriver::mouseTarget(flecha), Qt::LeftButton);
        });
        driver->mouseDown(flecha);
        return formaVista;
    }
    // An entry of a toolbar button's drop-down menu chosen.
    void eligeMenu(vb::Toolbar& barra, int entrada) {
        barra.actions()[0]->menu()->actions()[entrada - 1]->trigger();
        FormDriver::settle();
    }
    QString valorGuardado() const { return ids(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM")); }

    std::unique_ptr<FrmHost> host;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(QmDbGridAUsoTest, AColumnChoiceAppliedIsSavedAndEveryLaterLoadReadsIt) {
    vb::App::SetCommand(QStringLiteral("@server=srv;@dbname=EMPRESA;@Password=Secreto;dors@"));
    carga(true);
    EXPECT_TRUE(g().cmdColumnas.Visible());
    EXPECT_FALSE(g().FrmSelCol.Visible());
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));

    driver->click(g().cmdColumnas);
    ASSERT_TRUE(g().FrmSelCol.Visible());
    CheckLayout(g().FrmSelCol, QStringLiteral("FrmSelCol"));
    EXPECT_EQ(g().LblSelCol.Caption(), QStringLiteral("Seleccionar Columnas"));
    EXPECT_EQ(lista(), QStringList({"NOMBRE", "FECHA", "IMPORTE"}));  // the key is never offered
    EXPECT_EQ(g().PrimaryKey(), QStringLiteral("ID"));
    EXPECT_EQ(g().LstCampos.ListIndex(), 0);

    driver->toggle(g().LstCampos, 1);
    driver->toggle(g().LstCampos, 2);
    // IMPORTE one place up by a quick click on the up arrow: it keeps its tick.
    driver->click(g().LstCampos, 2);
    aprieta(g().ImgSubir, g().shpSubir, 20);
    EXPECT_EQ(lista(), QStringList({"NOMBRE", "+IMPORTE", "+FECHA"}));
    EXPECT_EQ(g().LstCampos.ListIndex(), 1);

    driver->click(g().cmdAplicar);
    EXPECT_FALSE(g().FrmSelCol.Visible());
    EXPECT_EQ(encabezados(), QStringList({"IMPORTE", "FECHA", "ID"}));
    EXPECT_EQ(columna(2), QStringList({"01/02/2024", "15/03/2024", "01/02/2024", "01/01/2025"}));
    EXPECT_EQ(g().CamposSel(), QStringLiteral("[IMPORTE], CONVERT(NVARCHAR,[FECHA],103) AS [FECHA], ID"));
    EXPECT_EQ(g().OrdinalSel(), QStringLiteral("1|2|"));
    EXPECT_EQ(g().gCamposSel, QStringLiteral("[IMPORTE], [FECHA], [ID]"));
    EXPECT_EQ(combo(g().CboFiltroCampo), QStringList({"Todos", "IMPORTE", "FECHA"}));
    EXPECT_EQ(g().OrdenSent(), 0);
    EXPECT_EQ(host->lecturas, QList<int>({1, 1}));
    EXPECT_EQ(valorGuardado(), QStringLiteral("[IMPORTE]|CONVERT(NVARCHAR|[FECHA]|103)AS[FECHA]|ID"));
    EXPECT_EQ(ids(QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM")).trimmed(),
              vb::App::EXEName() + QStringLiteral("@server=srv;@dbname=EMPRESA;@Password=;dors@"));

    // Opened again: the chosen columns first and ticked, then the others.
    driver->click(g().cmdColumnas);
    EXPECT_EQ(lista(), QStringList({"+IMPORTE", "+FECHA", "NOMBRE"}));
    driver->click(g().CmdCancelarSel);
    EXPECT_FALSE(g().FrmSelCol.Visible());
    EXPECT_EQ(encabezados(), QStringList({"IMPORTE", "FECHA", "ID"}));

    // The next load of a grid of this program reads the choice back (dates converted, blanks gone), and its
    // chooser opens on the columns shown, ticked first.
    abre();
    carga(true);
    EXPECT_EQ(g().CamposSel(), QStringLiteral("[IMPORTE],CONVERT(NVARCHAR,[FECHA],103)AS[FECHA],ID"));
    EXPECT_EQ(encabezados(), QStringList({"IMPORTE", "FECHA", "ID"}));
    EXPECT_EQ(columna(2).first(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(combo(g().CboFiltroCampo), QStringList({"Todos", "IMPORTE", "FECHA"}));
    driver->click(g().cmdColumnas);
    EXPECT_EQ(lista(), QStringList({"+IMPORTE", "+FECHA", "NOMBRE"}));
    driver->click(g().CmdCancelarSel);

    // The grid of another host form keeps its own choice: every column there.
    abre(QStringLiteral("FrmOtroHost"));
    carga(true);
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));

    // Another application user on this workstation has no choice yet: every column.
    const QString operador = gGlobales().gUsuarioLogeado;
    gGlobales().gUsuarioLogeado = QStringLiteral("ADMIN");
    abre();
    carga(true);
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));

    // A grid that does not offer the chooser reads no saved choice, nor does a SELECT with a join in any case.
    gGlobales().gUsuarioLogeado = operador;
    abre();
    carga(false);
    EXPECT_FALSE(g().cmdColumnas.Visible());
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));
    abre();
    carga(true, QStringLiteral("SELECT G.NOMBRE, G.FECHA, G.IMPORTE, G.ID FROM GRILLA_PRUEBA G "
                               "INNER JOIN GRILLA_PRUEBA H ON H.ID = G.ID ORDER BY G.ID"));
    EXPECT_FALSE(g().Columnas());
    EXPECT_FALSE(g().cmdColumnas.Visible());
    EXPECT_FALSE(g().Toolbar2.Visible());
    EXPECT_EQ(g().CamposSel(), QString());
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(QmDbGridAUsoTest, AllNoneAndARefusedProbe) {
    carga(true);
    // "Todas" ticks every entry and applies: every column, in the list's order, saved.
    driver->click(g().cmdColumnas);
    driver->click(g().LstCampos, 2);
    aprieta(g().ImgSubir, g().shpSubir, 20);
    driver->click(g().cmdTodos);
    EXPECT_FALSE(g().FrmSelCol.Visible());
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "IMPORTE", "FECHA", "ID"}));
    EXPECT_EQ(g().OrdinalSel(), QStringLiteral("0|1|2|"));
    EXPECT_EQ(valorGuardado(), QStringLiteral("[NOMBRE]|[IMPORTE]|CONVERT(NVARCHAR|[FECHA]|103)AS[FECHA]|ID"));

    // Nothing ticked is no choice: every column as the SELECT lists them, and the saved row says so.
    driver->click(g().cmdColumnas);
    for (int i = 0; i < g().LstCampos.ListCount(); ++i) driver->toggle(g().LstCampos, i);
    EXPECT_EQ(lista(), QStringList({"NOMBRE", "IMPORTE", "FECHA"}));
    driver->click(g().cmdAplicar);
    EXPECT_EQ(g().CamposSel(), QString());
    EXPECT_EQ(g().gCamposSel, QStringLiteral("*"));
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));
    EXPECT_EQ(valorGuardado(), QString());
    abre();
    carga(true);
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "FECHA", "IMPORTE", "ID"}));

    // A probe the table refuses: the data layer reports it; the chooser stays open, the grid and the saved row
    // as they were.
    driver->click(g().cmdColumnas);
    driver->toggle(g().LstCampos, 0);
    ejecuta(QStringLiteral("DROP TABLE GRILLA_PRUEBA"));
    op.answer(ui::vbAbort);
    const qsizetype lecturas = host->lecturas.size();
    driver->click(g().cmdAplicar);
    EXPECT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(g().FrmSelCol.Visible());
    EXPECT_EQ(g().CamposSel(), QString());
    EXPECT_EQ(host->lecturas.size(), lecturas);
    EXPECT_EQ(valorGuardado(), QString());
}

TEST_F(QmDbGridAUsoTest, TheChooserNeverMovesThePagingKey) {
    // The key read first, a last column that repeats and is sometimes empty: paging on it would skip rows.
    ejecuta(
        QStringLiteral("CREATE TABLE PAGINAS_PRUEBA (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(20) NULL, "
                       "GRUPO int NULL)"));
    for (int i = 1; i <= 12; ++i)
        ejecuta(QStringLiteral("INSERT INTO PAGINAS_PRUEBA VALUES (%1, 'Fila %1', %2)")
                    .arg(i)
                    .arg(i % 4 == 0 ? QStringLiteral("NULL") : QString::number(i % 3)));
    carga(true, QStringLiteral("SELECT ID, NOMBRE, GRUPO FROM PAGINAS_PRUEBA ORDER BY ID"), 5);
    ASSERT_EQ(g().UltimaPagina(), 3);
    // Every page from the first: the keys shown, in order.
    const auto recorre = [&] {
        driver->click(g().cmdPrimero);
        QStringList claves;
        for (int p = 1; p <= 3; ++p) {
            if (p > 1) driver->click(g().cmdSiguiente);
            claves += columna(int(encabezados().indexOf(QStringLiteral("ID"))) + 1);
        }
        return claves.join(QLatin1Char(','));
    };
    const QString todas = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");

    driver->click(g().cmdColumnas);
    EXPECT_EQ(lista(), QStringList({"NOMBRE", "GRUPO"}));
    driver->click(g().CmdCancelarSel);
    EXPECT_EQ(g().PrimaryKey(), QStringLiteral("ID"));
    EXPECT_EQ(recorre(), todas);

    // A choice applied keeps the host's key as well.
    driver->click(g().cmdColumnas);
    driver->toggle(g().LstCampos, 1);
    driver->click(g().cmdAplicar);
    EXPECT_EQ(encabezados(), QStringList({"GRUPO", "ID"}));
    EXPECT_EQ(g().PrimaryKey(), QStringLiteral("ID"));
    EXPECT_EQ(recorre(), todas);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(QmDbGridAUsoTest, AChoiceThatCannotBeSavedLeavesTheSavedOneInPlace) {
    carga(true);
    driver->click(g().cmdColumnas);
    driver->toggle(g().LstCampos, 0);
    driver->click(g().cmdAplicar);
    ASSERT_EQ(valorGuardado(), QStringLiteral("[NOMBRE]|ID"));
    // Another row already holds the value about to be written and the table takes each value once: the INSERT
    // fails after the DELETE.
    ejecuta(grid::SentenciaGrabarColumnas(grid::ClavePropia(QStringLiteral("ADMIN"), QStringLiteral("PC9")),
                                          QStringLiteral("[IMPORTE], ID")));
    ejecuta(QStringLiteral("CREATE UNIQUE INDEX IX_PRUEBA_VALOR ON TA_CONFIG_FORM (VALOR)"));
    driver->click(g().cmdColumnas);
    driver->toggle(g().LstCampos, 0);
    driver->toggle(g().LstCampos, 2);  // IMPORTE
    driver->click(g().cmdAplicar);
    EXPECT_EQ(encabezados(), QStringList({"IMPORTE", "ID"}));  // applied all the same
    EXPECT_EQ(ids(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM ORDER BY VALOR")),
              QStringLiteral("[IMPORTE]|ID,[NOMBRE]|ID"));
    abre();
    carga(true);
    EXPECT_EQ(encabezados(), QStringList({"NOMBRE", "ID"}));
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(QmDbGridAUsoTest, AColumnNameHoldingABlankKeepsItInTheSavedChoice) {
    ejecuta(
        QStringLiteral("CREATE TABLE PROVEEDORES_EVENTUALES (ID int NOT NULL PRIMARY KEY, "
                       "[RAZON SOCIAL] varchar(30), IMPORTE money)"));
    ejecuta(QStringLiteral("INSERT INTO PROVEEDORES_EVENTUALES VALUES (1, 'Camión Scania', 10)"));
    const QString sql = QStringLiteral("SELECT [RAZON SOCIAL], IMPORTE, ID FROM PROVEEDORES_EVENTUALES ORDER BY ID");
    carga(true, sql);
    driver->click(g().cmdColumnas);
    EXPECT_EQ(lista(), QStringList({"RAZON SOCIAL", "IMPORTE"}));
    driver->toggle(g().LstCampos, 0);
    driver->click(g().cmdAplicar);
    EXPECT_EQ(encabezados(), QStringList({"RAZON SOCIAL", "ID"}));
    EXPECT_EQ(valorGuardado(), QStringLiteral("[RAZON SOCIAL]|ID"));
    abre();
    carga(true, sql);
    EXPECT_EQ(encabezados(), QStringList({"RAZON SOCIAL", "ID"}));
    EXPECT_EQ(columna(1).first(), QStringLiteral("Camión Scania"));
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(QmDbGridAUsoTest, AnArrowHeldDownRepeatsUntilReleased) {
    carga(true);
    driver->click(g().cmdColumnas);
    // Held on the first entry, the up arrow moves nothing; its shape shows while it is held.
    EXPECT_TRUE(aprieta(g().ImgSubir, g().shpSubir, 250));
    EXPECT_FALSE(g().shpSubir.Visible());
    EXPECT_EQ(lista(), QStringList({"NOMBRE", "FECHA", "IMPORTE"}));
    EXPECT_EQ(g().LstCampos.ListIndex(), 0);
    // Held long enough, the down arrow carries the entry to the bottom, one place at a time, and stops there.
    driver->toggle(g().LstCampos, 0);
    EXPECT_TRUE(aprieta(g().ImgBajar, g().shpBajar, 450));
    EXPECT_FALSE(g().shpBajar.Visible());
    EXPECT_EQ(lista(), QStringList({"FECHA", "IMPORTE", "+NOMBRE"}));
    EXPECT_EQ(g().LstCampos.ListIndex(), 2);
    // A quick click moves one place.
    aprieta(g().ImgSubir, g().shpSubir, 10);
    EXPECT_EQ(lista(), QStringList({"FECHA", "+NOMBRE", "IMPORTE"}));
}

TEST_F(QmDbGridAUsoTest, SearchOnTheShownPageAndOverAllPages) {
    carga(false);
    // Shown page: the matching cells of the chosen column painted, nothing read.
    eligeMenu(g().Toolbar1, 1);
    EXPECT_EQ(g().Find(), 1);
    driver->choose(g().CboFiltroCampo, 1);  // NOMBRE
    driver->type(g().txtBuscar, QStringLiteral("co"));
    EXPECT_EQ(g().txtBuscar.BackColor(), vb::RGB(255, 255, 0));
    driver->key(g().txtBuscar, vb::vbKeyReturn);
    EXPECT_EQ(f().CellBackColorAt(2, 1), grid::kColorCoincidencia);  // Acoplado
    EXPECT_EQ(f().CellBackColorAt(3, 1), grid::kColorCoincidencia);  // Tractor Iveco
    EXPECT_NE(f().CellBackColorAt(1, 1), grid::kColorCoincidencia);
    EXPECT_EQ(host->lecturas.size(), 1);
    EXPECT_EQ(g().txtBuscar.Text(), grid::kHintBusqueda);
    EXPECT_EQ(driver->focused(), &g().MsFlexGrid1);

    // All pages. Each case: the field chosen, the text typed, the rows found (their keys) or the message.
    eligeMenu(g().Toolbar1, 2);
    struct Caso {
        int campo;
        const char* texto;
        const char* claves;
        const char* mensaje;
    };
    const Caso casos[] = {
        {0, "iveco", "3", nullptr},         // Todos
        {2, "01/02/2024", "1,3", nullptr},  // a date column by equality
        {2, "abc", "1,2,3,12", "Debe Ingresar un Formato de Fecha Válido."},
        {1, "D'Angelo", "2", nullptr},  // the apostrophe is text
        // Were the quote SQL, this would list row 3 alone; as text it finds nothing, and a search that finds
        // nothing is dropped, the operator told: every row again.
        {1, "x' OR ID = 3 OR 'a' = 'b", "1,2,3,12", "No se encontraron registros"},
        {3, "99", "12", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        driver->choose(g().CboFiltroCampo, c.campo);
        driver->type(g().txtBuscar, QString::fromUtf8(c.texto));
        if (c.mensaje) op.answer(ui::vbOK, QString::fromUtf8(c.mensaje));
        const qsizetype avisos = op.prompts().size();
        driver->key(g().txtBuscar, vb::vbKeyReturn);
        EXPECT_EQ(op.prompts().size(), avisos + (c.mensaje ? 1 : 0));
        if (c.mensaje && QString::fromUtf8(c.mensaje).startsWith(QStringLiteral("Debe"))) {
            EXPECT_EQ(g().txtBuscar.Text(), QString::fromUtf8(c.texto));
            driver->key(g().MsFlexGrid1, vb::vbKeyF9);
        }
        EXPECT_EQ(columna(4).join(QLatin1Char(',')), QString::fromUtf8(c.claves));
        driver->key(g().MsFlexGrid1, vb::vbKeyF9);
        // The box shows the hint again for the next text.
        g().txtBuscar.SetText(QString());
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(QmDbGridAUsoTest, SortImagesOnSeveralColumnsPageSizesAndPageButtons) {
    carga(false, QStringLiteral("SELECT NOMBRE, FECHA, IMPORTE, ID FROM GRILLA_PRUEBA"));
    // The sort images sort the grid's current column, which the operator moves with the arrows (a click on a
    // row leaves it on the last column).
    const auto irAColumna = [&](int c) {
        driver->clickCell(f(), 1, 1);
        for (int i = f().Col(); i > c; --i) driver->key(f(), vb::vbKeyLeft);
        ASSERT_EQ(f().Col(), c);
    };
    // Several columns: each sort moves its column to the end of the ORDER BY with its direction.
    eligeMenu(g().Toolbar2, 2);
    EXPECT_EQ(g().Order(), 2);
    struct Paso {
        vb::Label* imagen;
        int columna;
        const char* orderBy;
        const char* claves;
    };
    const Paso pasos[] = {
        {&g().ImgOrdenAsc, 3, " Order by [IMPORTE] Asc ", "3,12,2,1"},
        {&g().ImgOrdenDesc, 1, " Order by [IMPORTE] Asc , [NOMBRE] Desc ", "3,12,2,1"},
        {&g().ImgOrdenDesc, 3, " Order by  [NOMBRE] Desc , [IMPORTE] Desc ", "3,12,1,2"},
        {&g().ImgOrdenN, 1, "", "1,2,3,12"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.orderBy);
        irAColumna(p.columna);
        driver->click(*p.imagen);
        EXPECT_EQ(g().OrderBy(), QString::fromLatin1(p.orderBy));
        EXPECT_EQ(g().StatusBar1.Panels(1).Text(), QStringLiteral(" Orden: ") + QString::fromLatin1(p.orderBy));
        EXPECT_EQ(columna(4).join(QLatin1Char(',')), QString::fromLatin1(p.claves));
    }

    // Page sizes typed with Enter are kept between 1 and 2000; letters never get in.
    struct Tamano {
        const char* tecleado;
        int pageSize;
        int paginas;
        const char* mensaje;
    };
    const Tamano tamanos[] = {
        {"0", 1, 4, "El tamaño de la página en registos no puede ser menor a 1 por página."},
        {"2001", 2000, 1, "El tamaño de la página en registros no puede superar los 2000 por página."},
        {"2x", 2, 2, nullptr},  // typed as it stands, never completed from the list
    };
    for (const Tamano& t : tamanos) {
        SCOPED_TRACE(t.tecleado);
        driver->focus(g().CboRegistros);
        g().CboRegistros.SetText(QString());
        driver->type(g().CboRegistros, QString::fromLatin1(t.tecleado));
        if (t.mensaje) op.answer(ui::vbOK, QString::fromUtf8(t.mensaje));
        const qsizetype avisos = op.prompts().size();
        driver->key(g().CboRegistros, vb::vbKeyReturn);
        EXPECT_EQ(op.prompts().size(), avisos + (t.mensaje ? 1 : 0));
        if (t.mensaje) {
            EXPECT_EQ(op.prompts().last().title, grid::kTituloAvisoUsuario);
        }
        EXPECT_EQ(g().PageSize(), t.pageSize);
        EXPECT_EQ(g().UltimaPagina(), t.paginas);
        EXPECT_EQ(g().CboRegistros.Text(), QString::number(t.pageSize));
        EXPECT_EQ(driver->focused(), &g().MsFlexGrid1);
    }
    EXPECT_TRUE(op.unexpected().isEmpty());

    // Page buttons act only where they change the page; the page list reads the page chosen.
    ASSERT_EQ(g().PaginaActual(), 1);
    const qsizetype lecturas = host->lecturas.size();
    driver->click(g().cmdPrimero);
    driver->click(g().cmdAnterior);
    EXPECT_EQ(host->lecturas.size(), lecturas);
    driver->click(g().cmdUltimo);
    EXPECT_EQ(g().lblPaginas.Caption(), QStringLiteral("        Página        2 de 2"));
    EXPECT_EQ(columna(4), QStringList({"3", "12"}));
    driver->click(g().cmdSiguiente);
    driver->click(g().cmdUltimo);
    EXPECT_EQ(host->lecturas.size(), lecturas + 1);
    driver->choose(g().cboPagSelect, 0);
    EXPECT_EQ(g().PaginaActual(), 1);
    EXPECT_EQ(columna(4), QStringList({"1", "2"}));
    driver->click(g().cmdSiguiente);
    EXPECT_EQ(host->lecturas.last(), 2);
}

TEST_F(QmDbGridAUsoTest, TheFinalTotalRowOnEveryPageRead) {
    gGlobales().gCantidadDecimales = QStringLiteral("2");
    ejecuta(
        QStringLiteral("CREATE TABLE MOVS (ID int NOT NULL PRIMARY KEY, DETALLE varchar(20), DEBE money, "
                       "HABER money)"));
    ejecuta(QStringLiteral("INSERT INTO MOVS VALUES (1, 'Gasoil', 1000, 100)"));
    ejecuta(QStringLiteral("INSERT INTO MOVS VALUES (2, 'Peaje', 500, 300)"));
    ejecuta(QStringLiteral("INSERT INTO MOVS VALUES (3, 'Cubiertas', 40, 0)"));
    QmDbGridA& grilla = g();
    grilla.pCamposTotalizar = QStringLiteral("DEBE,HABER");
    grilla.gTotalFinal = true;
    grilla.gCamposSum = QStringLiteral("DEBE,HABER");
    grilla.gOperacion = QStringLiteral("-");
    grilla.gColumnaTotalF = QStringLiteral("HABER");
    carga(false, QStringLiteral("SELECT DETALLE, DEBE, HABER, ID FROM MOVS ORDER BY ID"), 2);
    // Two data rows, the page totals, then Debe - Haber under HABER with its legend beside it.
    ASSERT_EQ(f().Rows(), 5);
    EXPECT_EQ(f().TextMatrix(3, 2).trimmed(), QStringLiteral("1.500,00"));
    EXPECT_EQ(f().TextMatrix(4, 3), QStringLiteral("1100,00"));
    EXPECT_EQ(f().TextMatrix(4, 2), QStringLiteral("Saldo"));
    EXPECT_EQ(f().CellBackColorAt(4, 3), 0xFFFF00u);
    EXPECT_EQ(f().CellBackColorAt(4, 2), 0xFFFF00u);
    EXPECT_EQ(grilla.gLeyendaTot, QStringLiteral("Saldo"));

    // The next page gets its own row; an operator the row does not know keeps the first total.
    grilla.gOperacion = QStringLiteral("%");
    driver->click(grilla.cmdSiguiente);
    ASSERT_EQ(f().Rows(), 4);
    EXPECT_EQ(f().TextMatrix(3, 3), QStringLiteral("40,00"));
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(QmDbGridAUsoTest, ThePreviewButtonShowsThePageEscapedAndLeavesNoFile) {
    ejecuta(QStringLiteral("UPDATE GRILLA_PRUEBA SET NOMBRE = '<b>' WHERE ID = 1"));
    ejecuta(QStringLiteral("UPDATE GRILLA_PRUEBA SET NOMBRE = 'Gasoil & aceite' WHERE ID = 2"));
    carga(false, QStringLiteral("SELECT NOMBRE, ID FROM GRILLA_PRUEBA ORDER BY ID"));
    const QStringList filtro{QStringLiteral("C*.htm")};
    const QStringList antes = QDir(vb::App::tempPath()).entryList(filtro, QDir::Files);
    driver->press(g().Toolbar1, QStringLiteral("ViSTAPREVIA"));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].kind, ui::Prompt::Preview);
    // The page as the operator reads it: headers and cell texts as they stand, never markup; the key column out.
    const QString texto = op.prompts()[0].text;
    EXPECT_TRUE(texto.contains(QStringLiteral("<b>"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Gasoil & aceite"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NOMBRE")));
    EXPECT_FALSE(texto.contains(QStringLiteral("12")));  // neither the key column nor the row numbers
    EXPECT_TRUE(g().WebBrowser1.Visible());
    EXPECT_EQ(QDir(vb::App::tempPath()).entryList(filtro, QDir::Files), antes);
}

}  // namespace

// A count that runs long gives way to "Cancelar carga": the window handles its messages while the statement runs,
// the progress window shows, a click on its button interrupts the statement, and the list stays as it was,
// without a message.
TEST_F(QmDbGridAUsoTest, CancelarCargaInterruptsALongCount) {
    carga(false);
    const QStringList antes = columna(4);
    ejecuta(QStringLiteral("CREATE TABLE LENTA_BASE (N INT)"));
    for (int i = 0; i < 100; ++i) ejecuta(QStringLiteral("INSERT INTO LENTA_BASE VALUES (%1)").arg(i));
    // A hundred million rows to count.
    ejecuta(QStringLiteral("CREATE VIEW LENTA AS SELECT a.N * 1000000 + b.N * 10000 + c.N * 100 + d.N AS ID "
                           "FROM LENTA_BASE a, LENTA_BASE b, LENTA_BASE c, LENTA_BASE d"));
    bool botonVisto = false, pulsado = false;
    QTimer::singleShot(300, host.get(), [&] {
        QDialog* ventana = g().VentanaDeCarga();
        botonVisto = ventana && !g().CmdCancel.Visible();
        if (ventana) FormDriver::clickThroughWindow(ventana->findChild<QPushButton*>(QStringLiteral("CmdCancelarCarga")));
        pulsado = true;
    });
    const qsizetype avisos = op.prompts().size();
    g().Setsql(QStringLiteral("SELECT ID FROM LENTA"));
    g().LoadQmDBGrid();
    EXPECT_TRUE(pulsado);
    EXPECT_TRUE(botonVisto);
    EXPECT_EQ(op.prompts().size(), avisos);
    EXPECT_EQ(columna(4), antes);
    EXPECT_FALSE(g().CmdCancel.Visible());
    // The next read starts afresh.
    carga(false);
    EXPECT_EQ(columna(4), antes);
    EXPECT_TRUE(op.unexpected().isEmpty());
}
