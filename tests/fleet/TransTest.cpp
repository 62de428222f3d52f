// The custom-column grid on a small form laid out as the vehicle form's second tab (a frame holding the grid and its
// borderless edit box), driven with real keys and clicks, on vehicle rows of the demo company whose table carries
// a few extra custom columns.
#include "FormDriver.h"
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "fleet/Trans.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/Conversions.h"

#include <memory>

namespace {

class FrmPersonalizados : public vb::Form {
public:
    explicit FrmPersonalizados(ado::Recordset& rs) : vb::Form(QStringLiteral("FrmPersonalizados")), rs_(rs) {
        SetCaption(QStringLiteral("Campos Personalizados"));
        SetBorderStyle(vbFixedDialog);
        SetWidth(7000);
        SetHeight(5400);
        txtPatente.Move(120, 120, 1500, 315);
        txtPatente.SetTag(QStringLiteral("PATENTE"));
        Frame1.Move(120, 600, 6660, 4200);
        MSFlexGrid1.Move(120, 240, 6375, 3735);
        MSFlexGrid1.SetRows(2);
        MSFlexGrid1.SetCols(2);
        MSFlexGrid1.SetFixedRows(1);
        MSFlexGrid1.SetFixedCols(0);
        TxtEdit.Move(120, 240, 855, 285);
        TxtEdit.SetBorderStyle(0);
        TxtEdit.SetVisible(false);
        TabOrder({&txtPatente, &MSFlexGrid1, &TxtEdit});

        On(MSFlexGrid1, &vb::Events::DblClick, [this] { Trans::EditarCelda(MSFlexGrid1, TxtEdit, 32); });
        On(MSFlexGrid1, &vb::Events::KeyPress, [this](int& k) { Trans::EditarCelda(MSFlexGrid1, TxtEdit, short(k)); });
        On(MSFlexGrid1, &vb::FlexGrid::LeaveCell, [this] { Trans::ConfirmarEdicion(MSFlexGrid1, TxtEdit); });
        On(MSFlexGrid1, &vb::Events::GotFocus, [this] { Trans::ConfirmarEdicion(MSFlexGrid1, TxtEdit); });
        On(TxtEdit, &vb::Events::KeyDown,
           [this](int& k, int s) { Trans::EditKeyCode(MSFlexGrid1, TxtEdit, short(k), short(s)); });
        On(TxtEdit, &vb::Events::KeyPress, [this](int& k) { Trans::SeparadorDecimal(MSFlexGrid1, TxtEdit, rs_, k); });
    }

    vb::TextBox txtPatente{this, QStringLiteral("txtPatente")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::FlexGrid MSFlexGrid1{&Frame1, QStringLiteral("MSFlexGrid1")};
    vb::TextBox TxtEdit{&Frame1, QStringLiteral("TxtEdit")};

private:
    ado::Recordset& rs_;
};

class Personalizados : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // An installation's own columns: one in lower case, a decimal one, and one that only holds "P_" further on.
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD p_chasis varchar(20) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD P_CONSUMO decimal(6, 2) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD XP_OTRO varchar(10) NULL");
        ejecuta("UPDATE MA_UNIDARIOS SET p_chasis = '  9BM-77  ', P_CONSUMO = 32.5 WHERE PATENTE = ' JHU604'");
    }
    void TearDown() override {
        driver.reset();
        form.reset();
        FormTest::TearDown();
    }

    static void ejecuta(const QString& sql) { gDB().gCnn.Execute(sql); }
    static vb::Variant valor(const QString& sql) {
        ado::Recordset rs = gDB().gCnn.Execute(sql);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }

    // The vehicle's recordset as the vehicle form opens it, and the grid loaded from it on the shown form.
    FrmPersonalizados& abre(const QString& patente, const QString& columnas = QStringLiteral("*")) {
        rs.Open("SELECT " + columnas + " FROM MA_UNIDARIOS WHERE PATENTE = '" + patente + "'", gDB().gCnn,
                ado::adOpenDynamic, ado::adLockOptimistic);
        form = std::make_unique<FrmPersonalizados>(rs);
        form->EndDesign();
        driver = std::make_unique<FormDriver>(*form);
        Trans::CargarPersonalizados(form->MSFlexGrid1, rs);
        return *form;
    }
    static QStringList fila(vb::FlexGrid& g, int r) { return {g.TextMatrix(r, 0), g.TextMatrix(r, 1)}; }

    ado::Recordset rs;
    std::unique_ptr<FrmPersonalizados> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(Personalizados, LoadsTheCustomColumnsOfAVehicleANewPlateAndARecordWithoutThem) {
    vb::FlexGrid& g = abre(" JHU604").MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(fila(g, 0), (QStringList{"Campo", "Valor"}));
    EXPECT_EQ(fila(g, 1), (QStringList{"P_COLOR", "Rojo"}));
    EXPECT_EQ(fila(g, 2), (QStringList{"P_KILOMETRAJE", "1571234"}));
    EXPECT_EQ(fila(g, 3), (QStringList{"p_chasis", "9BM-77"}));  // lower case counts, the value trimmed
    EXPECT_EQ(fila(g, 4), (QStringList{"P_CONSUMO", "32,5"}));   // XP_OTRO does not count
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.ColWidth(0), 2000);
    EXPECT_EQ(g.ColWidth(1), 4000);
    EXPECT_EQ(g.Row(), 1);

    // A new plate: every name, no value. Loading again replaces the rows.
    rs.Close();
    rs.Open("SELECT * FROM MA_UNIDARIOS WHERE PATENTE = 'NUEVA1'", gDB().gCnn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    Trans::CargarPersonalizados(g, rs);
    ASSERT_EQ(g.Rows(), 5);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(g.TextMatrix(r, 1), "") << r;
    EXPECT_EQ(g.TextMatrix(3, 0), "p_chasis");

    // No custom column: the header alone, and the save writes nothing.
    rs.Close();
    rs.Open("SELECT IDREGISTRO, PATENTE, MODELO FROM MA_UNIDARIOS WHERE PATENTE = ' KWE391'", gDB().gCnn,
            ado::adOpenDynamic, ado::adLockOptimistic);
    Trans::CargarPersonalizados(g, rs);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(fila(g, 0), (QStringList{"Campo", "Valor"}));
    Trans::GrabarPersonalizados(g, rs);
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(Personalizados, TheEditorOpensOnValuesOnlyWithTheTypedCharacterOrTheCellText) {
    FrmPersonalizados& f = abre(" JHU604");
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;

    // A printable key: the editor holds that character alone, caret after it, over the current cell.
    driver->clickCell(g, 1, 1);
    driver->type(g, "V");
    ASSERT_TRUE(e.Visible());
    EXPECT_EQ(driver->focused(), &e);
    EXPECT_EQ(e.Text(), "V");
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.Left(), g.Left() + g.CellLeft());
    EXPECT_EQ(e.Width(), g.CellWidth());
    driver->type(e, "erde");
    driver->key(e, vb::vbKeyEscape);  // cancel: the cell keeps its text
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(1, 1), "Rojo");
    EXPECT_EQ(driver->focused(), &g);

    // Enter, Space, Backspace and a double click open it with the cell's text, caret at the end.
    const std::function<void()> aperturas[] = {
        [&] { driver->key(g, vb::vbKeyReturn); }, [&] { driver->key(g, vb::vbKeySpace); },
        [&] { driver->key(g, vb::vbKeyBack); }, [&] { driver->dblClickCell(g, 1, 1); }};
    for (const auto& abrir : aperturas) {
        driver->clickCell(g, 1, 1);
        abrir();
        ASSERT_TRUE(e.Visible());
        EXPECT_EQ(e.Text(), "Rojo");
        EXPECT_EQ(e.SelStart(), 4);
        driver->key(e, vb::vbKeyEscape);
    }

    // The names' column and the header are not edited, by key or by mouse.
    driver->clickCell(g, 2, 0);
    driver->type(g, "X");
    driver->dblClickCell(g, 2, 0);
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(2, 0), "P_KILOMETRAJE");
}

TEST_F(Personalizados, EnterUpAndDownCommitAndMove) {
    FrmPersonalizados& f = abre(" JHU604");
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;

    // Enter commits and goes down the values' column; on the last row it commits and stays.
    driver->clickCell(g, 3, 1);
    driver->type(g, "A1");
    driver->key(e, vb::vbKeyReturn);
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(3, 1), "A1");
    EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(4, 1));
    driver->type(g, "7");
    driver->key(e, vb::vbKeyReturn);
    EXPECT_EQ(g.TextMatrix(4, 1), "7");
    EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(4, 1));

    // Up commits and moves up, but not into the header; Down commits and moves down, not past the last row.
    driver->type(g, "8");
    driver->key(e, vb::vbKeyUp);
    EXPECT_EQ(g.TextMatrix(4, 1), "8");
    EXPECT_EQ(g.Row(), 3);
    driver->clickCell(g, 1, 1);
    driver->type(g, "Azul");
    driver->key(e, vb::vbKeyUp);
    EXPECT_EQ(g.TextMatrix(1, 1), "Azul");
    EXPECT_EQ(g.Row(), 1);
    driver->type(g, "Gris");
    driver->key(e, vb::vbKeyDown);
    EXPECT_EQ(g.TextMatrix(1, 1), "Gris");
    EXPECT_EQ(g.Row(), 2);

    // Leaving the cell with the mouse commits into the cell left.
    driver->type(g, "99");
    driver->clickCell(g, 4, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), "99");
    EXPECT_FALSE(e.Visible());
}

TEST_F(Personalizados, TheDecimalSeparatorRuleHoldsInNumericValuesOnly) {
    FrmPersonalizados& f = abre(" JHU604");
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;
    ASSERT_EQ(vb::CStr(vb::Variant(1.5)), "1,5");  // the workstation's decimal comma

    // P_CONSUMO (decimal): "." enters ",", a second separator is refused.
    driver->clickCell(g, 4, 1);
    driver->type(g, "4");
    driver->type(e, ".5.,2");
    EXPECT_EQ(e.Text(), "4,52");
    // P_COLOR (text): both characters as typed.
    driver->clickCell(g, 1, 1);
    driver->type(g, "A");
    driver->type(e, ".b,c.");
    EXPECT_EQ(e.Text(), "A.b,c.");
}

TEST_F(Personalizados, TheSaveWritesTheTypedValuesOfANewPlate) {
    FrmPersonalizados& f = abre("NUEVA1");
    vb::FlexGrid& g = f.MSFlexGrid1;
    for (const auto& [r, texto] :
         {std::pair{1, QString("Negro")}, std::pair{2, QString("12000")}, std::pair{4, QString("7,25")}}) {
        driver->clickCell(g, r, 1);
        driver->type(g, texto);
        driver->key(f.TxtEdit, vb::vbKeyReturn);
    }
    rs.AddNew();
    rs.Fields("PATENTE").setValue(vb::Variant(QStringLiteral("NUEVA1")));
    Trans::GrabarPersonalizados(g, rs);
    rs.Update();
    EXPECT_EQ(op.prompts().size(), 0);

    const QString w = " FROM MA_UNIDARIOS WHERE PATENTE = 'NUEVA1'";
    EXPECT_EQ(vb::CStr(valor("SELECT P_COLOR" + w)), "Negro");
    EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE" + w)), 12000);
    EXPECT_EQ(vb::CStr(valor("SELECT P_CONSUMO" + w)), "7,25");
    // The value left empty in a text column and in a numeric one.
    EXPECT_TRUE(valor("SELECT p_chasis" + w).isNull() || vb::CStr(valor("SELECT p_chasis" + w)).isEmpty());
    g.SetTextMatrix(2, 1, "");
    Trans::GrabarPersonalizados(g, rs);
    rs.Update();
    EXPECT_TRUE(valor("SELECT P_KILOMETRAJE" + w).isNull());
}

TEST_F(Personalizados, ANameThatIsNoCustomColumnIsAnErrorAndContinueSkipsIt) {
    FrmPersonalizados& f = abre(" JHU604");
    vb::FlexGrid& g = f.MSFlexGrid1;
    // Only code can change a name now; the save still refuses anything but the record's custom columns.
    struct Caso {
        const char* nombre;
    };
    for (const Caso& c : {Caso{"P_INEXISTENTE"}, Caso{"MODELO"}, Caso{"XP_OTRO"}}) {
        SCOPED_TRACE(c.nombre);
        g.SetTextMatrix(1, 0, QString::fromLatin1(c.nombre));
        g.SetTextMatrix(1, 1, "Pisado");
        g.SetTextMatrix(2, 1, "5");
        op.answer(ui::vbIgnore, QString::fromLatin1(c.nombre));
        Trans::GrabarPersonalizados(g, rs);
        rs.Update();
        EXPECT_EQ(op.pending(), 0);
        ASSERT_FALSE(op.prompts().isEmpty());
        EXPECT_TRUE(op.prompts().last().title.contains("GrabarPersonalizados"));
        const QString w = " FROM MA_UNIDARIOS WHERE PATENTE = ' JHU604'";
        EXPECT_EQ(vb::CStr(valor("SELECT MODELO" + w)), "Mercedes-Benz 1620");
        EXPECT_TRUE(valor("SELECT XP_OTRO" + w).isNull());
        EXPECT_EQ(vb::CStr(valor("SELECT P_COLOR" + w)), "Rojo");
        EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE" + w)), 5);  // the next row still written
    }
    // "Abort" leaves: the rows after the failing one are not written.
    g.SetTextMatrix(2, 1, "6");
    op.answer(ui::vbAbort);
    Trans::GrabarPersonalizados(g, rs);
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE FROM MA_UNIDARIOS WHERE PATENTE = ' JHU604'")), 5);
}

TEST_F(Personalizados, AMissingEntryIsAnEmptyBoxThatNamesATable) {
    FrmPersonalizados& f = abre(" JHU604");
    struct Caso {
        QString tag, texto;
        bool falta;
    };
    const Caso casos[] = {{"PATENTE", "", true},       {"PATENTE", "   ", true}, {" MA_CUENTAS ", "", true},
                          {"PATENTE", " AB1 ", false}, {"", "", false},          {"fmthora", "", false}};
    for (const Caso& c : casos) {
        f.txtPatente.SetTag(c.tag);
        f.txtPatente.SetText(c.texto);
        EXPECT_EQ(Trans::FaltaDatoObligatorio(f.txtPatente), c.falta)
            << c.tag.toStdString() << "|" << c.texto.toStdString();
    }
    // A control without a text reads as empty.
    f.MSFlexGrid1.SetTag("MA_CUENTAS");
    EXPECT_TRUE(Trans::FaltaDatoObligatorio(f.MSFlexGrid1));
}

}  // namespace
