// Search conditions, marks on the shown page, sort texts and page-size limits of the paged grid, with the search
// conditions run on the embedded database.
#include "GrillaFuncionesTest.h"
#include "widgets/BusquedaGrilla.h"
#include "widgets/TotalizadorFinal.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextBox.h"

namespace {

using namespace grid;

// The alias lookup of a SELECT without aliases: every name is its own expression.
const Expresion kSinAlias = [](const QString& campo) { return campo; };

// Each case is checked twice: the text of the condition, then the IDs it finds in GRILLA_PRUEBA.
// The expected rows come from that table, not from the single row put into the grid.
TEST_F(GrillaFuncionesTest, SearchConditionsAndTheirRows) {
    creaTablaPrueba();
    FrmGrillaSuelta f;
    f.llenar({{"", "NOMBRE", "FECHA", "ID"}, {"", "x", "01/02/2024", "1"}});
    const QString fechas = QStringLiteral("|1|");  // FECHA, field 1 of the list

    // An empty filas has two meanings: with an empty condicion the search was refused and nothing
    // is run; with a condition it ran and found no row, as for the text with OR 1=1, which stays
    // inside the literal.
    struct Caso {
        const char* campo;  // "Todos" or a column
        const char* texto;
        const char* condicion;  // "" when refused
        const char* filas;
    };
    const Caso casos[] = {
        {"NOMBRE", "an", " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%an%'", "1,2,12"},
        {"Todos", "ab", " ( CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%' or  CONVERT(NVARCHAR,[ID]) LIKE '%ab%') ", "12"},
        {"Todos", "1", " ( CONVERT(NVARCHAR,[NOMBRE]) LIKE '%1%' or  CONVERT(NVARCHAR,[ID]) LIKE '%1%') ", "1,12"},
        {"FECHA", "01/02/2024", " [FECHA] = '20240201'", "1,3"},
        {"FECHA", "1/2/24", " [FECHA] = '20240201'", "1,3"},
        {"FECHA", "abc", "", ""},
        {"Todos", "01/02/2024",
         " ( CONVERT(NVARCHAR,[NOMBRE]) LIKE '%01/02/2024%' or  [FECHA] = '20240201' or  CONVERT(NVARCHAR,[ID]) "
         "LIKE '%01/02/2024%') ",
         "1,3"},
        {"NOMBRE", "D'Ang", " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%D''Ang%'", "2"},
        {"NOMBRE", "x' OR 1=1 --", " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%x'' OR 1=1 --%'", ""},
    };
    for (const Caso& k : casos) {
        const QString campo = QString::fromUtf8(k.campo), texto = QString::fromUtf8(k.texto);
        SCOPED_TRACE((campo + QStringLiteral(": ") + texto).toStdString());
        std::optional<QString> cond;
        if (campo == QLatin1String("Todos"))
            cond = CondicionTodos(f.MsFlexGrid1, fechas, kSinAlias, texto);
        else
            // The field combo lists the columns in grid order after "Todos".
            cond = CondicionCampo(campo, grid::IndexColGrid(campo, f.MsFlexGrid1), fechas, kSinAlias, texto);
        // A refusal is an empty optional, not an empty text, so these cases must leave the loop
        // before cond is dereferenced.
        if (!*k.condicion) {
            EXPECT_FALSE(cond);
            continue;
        }
        ASSERT_TRUE(cond);
        EXPECT_EQ(*cond, QString::fromUtf8(k.condicion));
        // The condition brings its own leading blank, which is why WHERE is joined to it without
        // one.
        EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM GRILLA_PRUEBA WHERE") + *cond + QStringLiteral(" ORDER BY ID")),
                  QString::fromUtf8(k.filas));
    }
}

TEST_F(GrillaFuncionesTest, AllColumnsOfDatesWithATextThatIsNoDateMatchNothing) {
    creaTablaPrueba();
    // This overload takes the column expressions directly, with true marking a date column. The
    // only column drops out because "x" is no date; with no term left, (1=0) keeps the WHERE valid
    // and finds nothing, instead of leaving it empty.
    const QString cond = CondicionTodos(QList<ColumnaBusqueda>{{QStringLiteral("[FECHA]"), true}}, QStringLiteral("x"));
    EXPECT_EQ(cond, QStringLiteral(" (1=0) "));
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM GRILLA_PRUEBA WHERE") + cond), QString());
}

TEST_F(GrillaFuncionesTest, ASearchOnTheShownPageMarksTheCellsThatHoldTheText) {
    FrmGrillaSuelta f;
    f.llenar({{"", "Patente", "Marca", "ID"},
              {"1", "AB123CD", "Scania", "7"},
              {"2", "XY999ZZ", "Iveco", "8"},
              {"3", "ab777qq", "Scania AB", "9"}});
    vb::FlexGrid& g = f.MsFlexGrid1;
    EXPECT_EQ(MarcarEnPagina(g, QStringLiteral("todos"), QStringLiteral("ab")), 3);
    EXPECT_EQ(g.CellBackColorAt(1, 1), kColorCoincidencia);
    EXPECT_EQ(g.CellBackColorAt(3, 1), kColorCoincidencia);
    EXPECT_EQ(g.CellBackColorAt(3, 2), kColorCoincidencia);
    EXPECT_EQ(g.CellBackColorAt(2, 1), uint32_t(vb::vbWindowBackground));
    EXPECT_EQ(g.CellBackColorAt(1, 0), uint32_t(vb::vbButtonFace));  // the fixed column is not searched
    // The current cell ends on the last match, row 3 column 2.
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);

    // A fresh grid carries no marks from the search above. Both columns hold the text, so the
    // count of 1 and the plain Patente cell show that only Marca was searched. A field that is not
    // in the grid gives 0.
    FrmGrillaSuelta h;
    h.llenar({{"", "Patente", "Marca", "ID"}, {"1", "SCANIA", "Scania", "7"}});
    EXPECT_EQ(MarcarEnPagina(h.MsFlexGrid1, QStringLiteral("MARCA"), QStringLiteral("scania")), 1);
    EXPECT_EQ(h.MsFlexGrid1.CellBackColorAt(1, 1), uint32_t(vb::vbWindowBackground));
    EXPECT_EQ(MarcarEnPagina(h.MsFlexGrid1, QStringLiteral("Modelo"), QStringLiteral("scania")), 0);
}

// The second argument is the direction: 1 gives Asc, 2 gives Desc and 0 the natural order. The
// third is 1 when a sort replaces the previous one and 2 when sorts accumulate.
TEST(BusquedaGrilla, SortTextsOneColumnAndSeveral) {
    const QString sql = QStringLiteral("SELECT * FROM MA_UNIDARIOS Order by PATENTE  ");
    // One column: each sort replaces the previous one.
    EXPECT_EQ(ArmarOrderBy(QStringLiteral(" Order by [A] Asc "), 2, 1, sql, QStringLiteral("[B]")),
              QStringLiteral(" Order by [B] Desc "));
    // Natural order: the SELECT's own ORDER BY, or none.
    EXPECT_EQ(ArmarOrderBy(QStringLiteral(" Order by [A] Asc "), 0, 2, sql, QString()),
              QStringLiteral(" Order by PATENTE  "));
    EXPECT_EQ(ArmarOrderBy(QStringLiteral(" Order by [A] Asc "), 0, 2, QStringLiteral("SELECT * FROM T "), QString()),
              QString());
    // The words "Order by" also stand inside a literal here; the clause taken has to be the real
    // one at the end, not the text from the literal.
    EXPECT_EQ(ArmarOrderBy(QStringLiteral(" Order by [A] Asc "), 0, 2,
                           QStringLiteral("SELECT * FROM T WHERE B = 'x Order by y' Order by C "), QString()),
              QStringLiteral(" Order by C "));
    // A direction other than 0, 1 or 2 returns the present order untouched, even though a column
    // is given.
    EXPECT_EQ(ArmarOrderBy(QStringLiteral(" Order by [A] Asc "), 3, 2, sql, QStringLiteral("[B]")),
              QStringLiteral(" Order by [A] Asc "));

    // Several columns: a column sorted again moves to the end with its new direction (the blanks left behind by
    // the removed mention stay, as the texts always had them).
    struct Paso {
        const char* columna;
        int16_t sentido;
        const char* orderBy;
    };
    // Each step starts from the result of the one before, so their order matters. The third
    // removes "[A] Asc" and appends "[A] Desc", leaving two blanks after "by"; each later removal
    // adds one more, up to four in the last text.
    const Paso pasos[] = {
        {"[A]", 1, " Order by [A] Asc "},
        {"[B]", 2, " Order by [A] Asc , [B] Desc "},
        {"[A]", 2, " Order by  [B] Desc , [A] Desc "},
        {"[B]", 1, " Order by   [A] Desc , [B] Asc "},
        {"[A]", 1, " Order by    [B] Asc , [A] Asc "},
    };
    QString orderBy;
    for (const Paso& p : pasos) {
        // sql has an ORDER BY of its own, yet PATENTE appears in none of the expected texts: it is
        // used for the natural order, not when a column is sorted.
        orderBy = ArmarOrderBy(orderBy, p.sentido, 2, sql, QString::fromUtf8(p.columna));
        EXPECT_EQ(orderBy, QString::fromUtf8(p.orderBy));
    }
}

TEST_F(GrillaFuncionesTest, TheSortTextsRunOnTheEmbeddedDatabase) {
    creaTablaPrueba();
    QString orderBy = ArmarOrderBy(QString(), 2, 2, QString(), QStringLiteral("[FECHA]"));
    orderBy = ArmarOrderBy(orderBy, 1, 2, QString(), QStringLiteral("[NOMBRE]"));
    // Rows 1 and 3 share the date 01/02/2024, as the search cases show, so their order here is
    // decided by the second key, NOMBRE ascending.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM GRILLA_PRUEBA ") + orderBy), QStringLiteral("12,2,1,3"));
}

TEST(BusquedaGrilla, PageSizeLimitsAndTexts) {
    struct Caso {
        const char* texto;
        int32_t pageSize;
        QString mensaje;
    };
    // An empty text counts as below 1. The twelve-digit value does not fit in the int32_t page
    // size and must still end at 2000 rather than wrap round. Leading zeros are ignored: "0150" is
    // 150. Values within the limits bring no message.
    const Caso casos[] = {
        {"0", 1, kPaginaMenorA1},
        {"", 1, kPaginaMenorA1},
        {"2001", 2000, kPaginaMayorA2000},
        {"999999999999", 2000, kPaginaMayorA2000},
        {"1", 1, QString()},
        {"2000", 2000, QString()},
        {"0150", 150, QString()},
    };
    for (const Caso& k : casos) {
        const TamanoPagina t = LimitarTamanoPagina(QString::fromUtf8(k.texto));
        EXPECT_EQ(t.pageSize, k.pageSize) << k.texto;
        EXPECT_EQ(t.mensaje, k.mensaje) << k.texto;
    }
    EXPECT_EQ(kPaginaMenorA1, QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."));
    EXPECT_EQ(CaptionPagina(2, 7), QStringLiteral("        Página        2 de 7"));
    EXPECT_EQ(PromptBusqueda(QStringLiteral("Todos")),
              QStringLiteral("Campo seleccionado: Todos\r\nIngrese el texto que desea buscar para el campo "
                             "seleccionado: "));
}

}  // namespace

namespace {

// The search box, the field combo and the grid as the control holds them, with the control's Enter handling.
class FrmBuscar : public FrmGrillaSuelta {
public:
    FrmBuscar() {
        CboFiltroCampo.SetStyle(vb::ComboBox::vbComboDropdownList);
        CboFiltroCampo.Move(0, 3550, 2000, 315);
        txtBuscar.Move(2100, 3550, 3000, 315);
        // These handlers run from the control's events, so the tests have to type and move the
        // focus through the FormDriver to see the hint and colours change.
        On(txtBuscar, &vb::TextBox::Change, [this] { grid::BuscarCambio(txtBuscar); });
        On(txtBuscar, &vb::Events::GotFocus, [this] { grid::BuscarEntra(txtBuscar); });
        On(txtBuscar, &vb::Events::LostFocus, [this] { grid::BuscarSale(txtBuscar); });
        On(txtBuscar, &vb::Events::KeyDown, [this](int& KeyCode, int) {
            if (KeyCode != vb::vbKeyReturn) return;
            // BuscarTexto writes the new condition into gFiltroBusqueda before it calls the last
            // argument, which can therefore build its count from that member.
            grid::BuscarTexto(
                {txtBuscar, CboFiltroCampo, MsFlexGrid1}, Find, QStringLiteral("|1|"),
                [](const QString& c) { return c; }, gFiltroBusqueda,
                [this] {
                    ++recuentos;
                    // An empty filter must leave out WHERE as well, or the statement would end in
                    // a bare keyword; it then counts the whole table.
                    filas =
                        vb::CLng(gDB()
                                     .gCnn
                                     .Execute(QStringLiteral("SELECT COUNT(*) FROM GRILLA_PRUEBA") +
                                              (gFiltroBusqueda.isEmpty() ? QString()
                                                                         : QStringLiteral(" WHERE") + gFiltroBusqueda))
                                     .Fields(0)
                                     .Value());
                });
            // Runs after every Enter, also when the search was refused. Taking the focus from the
            // box raises its LostFocus, and with it BuscarSale.
            MsFlexGrid1.SetFocus();
        });
    }
    void cargar() {
        llenar({{"", "NOMBRE", "FECHA", "ID"},
                {"1", "Camión Scania", "01/02/2024", "1"},
                {"2", "Acoplado D'Angelo", "15/03/2024", "2"}});
        for (const char* e : {"Todos", "NOMBRE", "FECHA", "ID"}) CboFiltroCampo.AddItem(QString::fromUtf8(e));
        CboFiltroCampo.SetListIndex(0);
        txtBuscar.SetText(grid::kHintBusqueda);
    }
    vb::ComboBox CboFiltroCampo{this, QStringLiteral("CboFiltroCampo")};
    vb::TextBox txtBuscar{this, QStringLiteral("txtBuscar")};
    // 2 searches all pages through the database, 1 only marks cells on the shown page. It is read
    // at each Enter, so a test may change it after construction.
    int16_t Find = 2;
    QString gFiltroBusqueda;
    int recuentos = 0;
    // -1 means that no count has been made yet, since 0 is a possible result.
    int filas = -1;
};

TEST_F(GrillaFuncionesTest, TheSearchBoxOverAllPages) {
    creaTablaPrueba();
    FrmBuscar f;
    FormDriver d(f);
    f.cargar();
    d.focus(f.txtBuscar);
    EXPECT_EQ(f.txtBuscar.Text(), QString());  // the hint goes when the box is entered
    EXPECT_EQ(f.txtBuscar.BackColor(), 0x00FFFFu);
    d.type(f.txtBuscar, QStringLiteral("d'ang"));
    EXPECT_EQ(f.txtBuscar.ForeColor(), 0u);
    d.key(f.txtBuscar, vb::vbKeyReturn);
    // FECHA is missing because the text is no date, and the apostrophe is doubled. The lower-case
    // text still finds one row.
    EXPECT_EQ(
        f.gFiltroBusqueda,
        QStringLiteral(" ( CONVERT(NVARCHAR,[NOMBRE]) LIKE '%d''ang%' or  CONVERT(NVARCHAR,[ID]) LIKE '%d''ang%') "));
    EXPECT_EQ(f.filas, 1);
    EXPECT_EQ(f.txtBuscar.Text(), kHintBusqueda);
    EXPECT_EQ(f.txtBuscar.ForeColor(), 2u);
    EXPECT_EQ(f.txtBuscar.BackColor(), 0xFFFFFFu);  // the focus went to the grid

    // A date column with a text that is no date: the message, no read, the box keeps the text.
    d.choose(f.CboFiltroCampo, 2);
    d.focus(f.txtBuscar);
    d.type(f.txtBuscar, QStringLiteral("abc"));
    // The answer is queued before the key press because the message opens while the key is being
    // handled.
    op.answer(ui::vbOK, kFechaInvalidaBusqueda);
    d.key(f.txtBuscar, vb::vbKeyReturn);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, kTituloAvisoUsuario);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbInformation);
    EXPECT_EQ(f.txtBuscar.Text(), QStringLiteral("abc"));
    // The refusal also clears the condition of the first search, although nothing is read again
    // and the counter stays at 1.
    EXPECT_EQ(f.gFiltroBusqueda, QString());
    EXPECT_EQ(f.recuentos, 1);

    // An empty box asks for the text; cancelled, the search is cleared and every row counted again.
    f.txtBuscar.SetText(QString());
    // The empty input stands for the cancelled prompt. The prompt names FECHA because the combo
    // still has the field chosen for the refused search.
    op.input(QString(), QStringLiteral("Campo seleccionado: FECHA\r\n"));
    d.key(f.txtBuscar, vb::vbKeyReturn);
    EXPECT_EQ(f.gFiltroBusqueda, QString());
    EXPECT_EQ(f.recuentos, 2);
    EXPECT_EQ(f.filas, 4);
    // Nothing is left in the queue, so both the message and the prompt really came up.
    EXPECT_EQ(op.pending(), 0);
}

// The test table is not created, because this search works on the grid's cells alone.
TEST_F(GrillaFuncionesTest, TheSearchBoxOnTheShownPage) {
    FrmBuscar f;
    f.Find = 1;
    FormDriver d(f);
    f.cargar();
    d.type(f.txtBuscar, QStringLiteral("SCANIA"));
    d.key(f.txtBuscar, vb::vbKeyReturn);
    EXPECT_EQ(f.MsFlexGrid1.CellBackColorAt(1, 1), kColorCoincidencia);
    EXPECT_EQ(f.MsFlexGrid1.CellBackColorAt(2, 1), uint32_t(vb::vbWindowBackground));
    EXPECT_EQ(f.recuentos, 0);  // nothing read
    EXPECT_EQ(f.txtBuscar.Text(), kHintBusqueda);
}

}  // namespace
