// The date-range control on a host form, driven with real keys: the period list on fixed days, the Enter path's
// messages, typing, and what reaches the host's Fh_Desde and Fh_Hasta.
#include "FormTest.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Convert.h"
#include "widgets/FhOcx.h"

#include <string_view>

namespace {

// A small form holding the date-range control and a button is driven by choosing periods, typing,
// pressing Enter and moving the focus. The tests compare the text in the boxes with the published
// Fh_Desde and Fh_Hasta, which can differ: a box keeps whatever was typed, while a rejected date
// is not published. Today's date comes from a replaceable function, fixed through hoy() where a
// period depends on it. Answers to messages are queued in op before the key that raises them.
class FrmFechas : public vb::Form {
public:
    FrmFechas() : vb::Form(QStringLiteral("FrmFechas")) {
        SetWidth(6000);
        SetHeight(1500);
        FhOcx1.Move(120, 120);
        cmdListar.SetCaption(QStringLiteral("&Listar"));
        cmdListar.Move(120, 720, 1200, 375);
    }
    // These initialisers run before the constructor's body, so the Move and SetCaption calls there
    // act on controls that already exist.
    FhOcx FhOcx1{this, QStringLiteral("FhOcx1")};
    vb::CommandButton cmdListar{this, QStringLiteral("cmdListar")};
};

class FhOcxTest : public FormTest {
protected:
    // The replaced day outlives the form, so it is reset here; otherwise a fixed date would carry
    // over into the next test.
    void TearDown() override {
        SetHoyFhOcx({});
        FormTest::TearDown();
    }
    // The date is captured by copy because the lambda is called after this method has returned,
    // when a temporary passed as d would be gone.
    void hoy(const QDate& d) {
        SetHoyFhOcx([d] { return d; });
    }
};

// Fecha is shown but not applied: both boxes stay empty until an entry is chosen, whereas choosing
// Fecha in the next test fills them with today.
TEST_F(FhOcxTest, AFreshControlShowsFechaAndPublishesNoRange) {
    FrmFechas f;
    FormDriver d(f);
    EXPECT_EQ(f.FhOcx1.CmbComboFH.Text(), QStringLiteral("Fecha"));
    EXPECT_EQ(f.FhOcx1.CmbComboFH.ListCount(), 9);
    EXPECT_EQ(f.FhOcx1.txtFechas(0).Text(), QString());
    EXPECT_EQ(f.FhOcx1.txtFechas(1).Text(), QString());
    EXPECT_EQ(f.FhOcx1.Fh_Desde, QString());
    EXPECT_EQ(f.FhOcx1.Fh_Hasta, QString());
}

TEST_F(FhOcxTest, PeriodsChosenFromTheListOnFixedDays) {
    struct Caso {
        QDate hoy;
        const char* periodo;
        const char* desde;
        const char* hasta;
    };
    // Weeks run Sunday to Saturday: Wednesday the 16th goes back three days to the 13th, while
    // Sunday the 13th is already the start of its own week. The other two days cover a 29-day
    // February and a previous month that falls in the previous year.
    const QDate miercoles(2026, 12, 16), domingo(2026, 12, 13), bisiesto(2028, 2, 10), enero(2027, 1, 15);
    const Caso casos[] = {
        {miercoles, "Fecha", "16/12/2026", "16/12/2026"},
        {miercoles, "Semana Actual", "13/12/2026", "19/12/2026"},
        {miercoles, "Semana Pasada", "06/12/2026", "12/12/2026"},
        {miercoles, "Semana Proxima", "20/12/2026", "26/12/2026"},
        {miercoles, "Mes Actual", "01/12/2026", "31/12/2026"},
        {miercoles, "Año Actual", "01/01/2026", "31/12/2026"},
        {miercoles, "Año pasado", "01/01/2025", "31/12/2025"},
        {miercoles, "Todo", "01/01/1980", "31/12/2220"},
        {domingo, "Semana Actual", "13/12/2026", "19/12/2026"},
        {domingo, "Semana Pasada", "06/12/2026", "12/12/2026"},
        {bisiesto, "Mes Actual", "01/02/2028", "29/02/2028"},
        {bisiesto, "Mes Pasado", "01/01/2028", "31/01/2028"},
        {enero, "Mes Pasado", "01/12/2026", "31/12/2026"},
    };
    FrmFechas f;
    FormDriver d(f);
    FhOcx& c = f.FhOcx1;
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromUtf8(k.periodo), k.hoy.toString()).toStdString());
        hoy(k.hoy);
        // Away first, so the entry is chosen anew even when it is the one shown.
        d.choose(c.CmbComboFH, k.periodo == std::string_view("Todo") ? 0 : 8);
        d.choose(c.CmbComboFH, int(PeriodosFhOcx().indexOf(QString::fromUtf8(k.periodo))));
        EXPECT_EQ(c.txtFechas(0).Text(), QString::fromUtf8(k.desde));
        EXPECT_EQ(c.txtFechas(1).Text(), QString::fromUtf8(k.hasta));
        EXPECT_EQ(c.Fh_Desde, QString::fromUtf8(k.desde));
        EXPECT_EQ(c.Fh_Hasta, QString::fromUtf8(k.hasta));
        EXPECT_EQ(c.PeriodoSeleccionado, QString::fromUtf8(k.periodo));
    }
    EXPECT_FALSE(RangoPeriodo(QStringLiteral("Trimestre"), QDate(2026, 12, 16)));
    // Surrounding blanks and letter case are ignored when a period's name is looked up; a name not
    // in the list gives no range.
    ASSERT_TRUE(RangoPeriodo(QStringLiteral("  año PASADO "), QDate(2026, 12, 16)));
}

TEST_F(FhOcxTest, EnterChecksTheBoxAndMovesOnWithAValidRange) {
    FrmFechas f;
    FormDriver d(f);
    FhOcx& c = f.FhOcx1;
    vb::TextBox& desde = c.txtFechas(0);
    vb::TextBox& hasta = c.txtFechas(1);

    op.answer(ui::vbOK, QStringLiteral("Debe ingresar una fecha!!!"));
    d.key(desde, vb::vbKeyReturn);
    op.answer(ui::vbOK, QStringLiteral("Debe ingresar un formato de fecha válido!!!"));
    // The text has the right shape but February has no 31st, so typing lets it through and the
    // check on Enter refuses it.
    d.type(desde, QStringLiteral("31/02/2026"));
    d.key(desde, vb::vbKeyReturn);
    ASSERT_EQ(op.prompts().size(), 2);
    for (const ui::Prompt& p : op.prompts()) {
        EXPECT_EQ(p.title, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(p.buttons, ui::vbCritical);
    }
    EXPECT_EQ(d.focused(), &desde);
    EXPECT_EQ(c.Fh_Desde, QString());

    // Typing: letters refused, the other separators written as a slash.
    desde.SetText(QString());
    // The a is dropped, then - and . each become a slash: 10a-12.2026 ends as 10/12/2026.
    d.type(desde, QStringLiteral("10a-12.2026"));
    EXPECT_EQ(desde.Text(), QStringLiteral("10/12/2026"));
    d.key(desde, vb::vbKeyReturn);
    EXPECT_EQ(d.focused(), &hasta);
    EXPECT_EQ(c.Fh_Desde, QStringLiteral("10/12/2026"));

    // This is a valid date on its own; it is refused because it falls before the start,
    // 10/12/2026, already published.
    d.type(hasta, QStringLiteral("01/12/2026"));
    op.answer(ui::vbOK, QStringLiteral("La fecha hasta no puede ser menor a la fecha desde"));
    d.key(hasta, vb::vbKeyReturn);
    EXPECT_EQ(d.focused(), &hasta);
    EXPECT_EQ(c.Fh_Hasta, QString());

    hasta.SetText(QString());
    d.type(hasta, QStringLiteral("24/12/2026"));
    d.key(hasta, vb::vbKeyReturn);
    EXPECT_EQ(c.Fh_Desde, QStringLiteral("10/12/2026"));
    EXPECT_EQ(c.Fh_Hasta, QStringLiteral("24/12/2026"));
    // No queued answer may be left over and no message may have come up without one, so the test
    // fixes the exact set of messages.
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FhOcxTest, EnterInTheEndBoxWithoutAValidStartSkipsTheOrderTest) {
    FrmFechas f;
    FormDriver d(f);
    FhOcx& c = f.FhOcx1;
    // The start box is still empty, so there is nothing to compare with and the end date is
    // published alone.
    d.type(c.txtFechas(1), QStringLiteral("01/12/2026"));
    d.key(c.txtFechas(1), vb::vbKeyReturn);
    EXPECT_EQ(c.Fh_Desde, QString());
    EXPECT_EQ(c.Fh_Hasta, QStringLiteral("01/12/2026"));
}

TEST_F(FhOcxTest, LeavingABoxPublishesOnlyAValidDateOrNothing) {
    hoy(QDate(2026, 12, 16));
    FrmFechas f;
    FormDriver d(f);
    FhOcx& c = f.FhOcx1;
    // This gives both boxes a valid range, 01/12/2026 to 31/12/2026, which the checks after the
    // bad entry fall back on.
    d.choose(c.CmbComboFH, int(PeriodosFhOcx().indexOf(QStringLiteral("Mes Actual"))));
    vb::TextBox& desde = c.txtFechas(0);
    d.focus(desde);
    EXPECT_EQ(desde.SelLength(), 10);  // entering selects the whole text
    d.type(desde, QStringLiteral("32/13/20"));
    d.focus(f.cmdListar);
    EXPECT_EQ(desde.Text(), QStringLiteral("32/13/20"));
    EXPECT_EQ(c.Fh_Desde, QStringLiteral("01/12/2026"));  // the last valid date stays in force
    EXPECT_EQ(c.Fh_Hasta, QStringLiteral("31/12/2026"));

    d.focus(desde);
    // One Delete empties the box because taking the focus has selected its whole text.
    d.key(desde, vb::vbKeyDelete);
    d.focus(f.cmdListar);
    EXPECT_EQ(c.Fh_Desde, QString());  // an emptied box is no range
}

TEST_F(FhOcxTest, CargarPeriodoTakesOnlyValidDates) {
    hoy(QDate(2026, 12, 16));
    FrmFechas f;
    FormDriver d(f);
    FhOcx& c = f.FhOcx1;
    // The period first gives 01/12/2026 to 31/12/2026; the valid start then replaces the first
    // date, and the unreadable end leaves the second as it was.
    c.CargarPeriodo(QStringLiteral("Mes Actual"), QStringLiteral("05/12/2026"), QStringLiteral("x'; DROP"));
    EXPECT_EQ(c.CmbComboFH.Text(), QStringLiteral("Mes Actual"));
    EXPECT_EQ(c.txtFechas(0).Text(), QStringLiteral("05/12/2026"));
    EXPECT_EQ(c.txtFechas(1).Text(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(c.Fh_Desde, QStringLiteral("05/12/2026"));
    EXPECT_EQ(c.Fh_Hasta, QStringLiteral("31/12/2026"));

    // Assigning the field does not change the box; MostrarFechas has to be called to copy the
    // value into it.
    c.Fh_Desde = QStringLiteral("02/01/2026");
    c.MostrarFechas();
    EXPECT_EQ(c.txtFechas(0).Text(), QStringLiteral("02/01/2026"));
}

TEST_F(FhOcxTest, HelpersAndBackground) {
    FrmFechas f;
    FhOcx& c = f.FhOcx1;
    // Days count from Sunday as 1 to Saturday as 7 and come back as text, so a value that is no
    // date can give an empty string.
    EXPECT_EQ(c.fDiaSem(vb::Variant(QDate(2026, 12, 13))), QStringLiteral("1"));
    EXPECT_EQ(c.fDiaSem(vb::Variant(QStringLiteral("19/12/2026"))), QStringLiteral("7"));
    EXPECT_EQ(c.fDiaSem(vb::Variant(QStringLiteral("abc"))), QString());
    EXPECT_EQ(c.fUltimoDiaDelMes(QStringLiteral("2"), QStringLiteral("2028")), 29);
    EXPECT_EQ(c.fUltimoDiaDelMes(QStringLiteral("2"), QStringLiteral("2026")), 28);
    EXPECT_EQ(c.fUltimoDiaDelMes(QStringLiteral("12"), QStringLiteral("2026")), 31);

    uint32_t color = 0;
    // Zero means no colour given: the button face colour is used and also written back to the
    // caller's variable, so black cannot be asked for with 0.
    c.DefineColorFondo(color);
    EXPECT_EQ(color, uint32_t(vb::vbButtonFace));
    EXPECT_EQ(c.PicFondo.BackColor(), uint32_t(vb::vbButtonFace));
    uint32_t cian = 0xFFFF00;
    c.DefineColorFondo(cian);
    EXPECT_EQ(c.PicFondo.BackColor(), 0xFFFF00u);
}

}  // namespace
