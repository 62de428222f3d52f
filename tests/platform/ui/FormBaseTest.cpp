// The form base offscreen: key routing, Default/Cancel, the close box, events raised by code, control arrays,
// default instances, Validate and focus, the handler boundary, the layout check.
#include "FormDriver.h"
#include "TestEnv.h"
#include "TestForms.h"

#include "CaseName.h"
#include "Raised.h"
#include "platform/ui/Globals.h"
#include "platform/ui/PictureBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

// Most tests below follow one pattern. FrmPrueba appends its events to `log`, a FormDriver shows
// the form and presses keys or buttons, and the test notes the log size before acting and compares
// what came after. Prompts and modal forms go to the scripted operator `op`, which has to be told
// its answers before the action that needs them. The default instance must not survive from one
// test to the next: DefaultInstanceIsBuiltUnloadedAndLoadedByAControlTouch begins by expecting
// that it does not exist.
class FormBaseTest : public UnidariosTest {
protected:
    // The log from `from` on.
    static QStringList since(const QStringList& log, qsizetype from) { return log.mid(from); }
};

TEST_F(FormBaseTest, KeyDownAndKeyPressReachTheFormBeforeTheControl) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    // The focus moves before the log size is taken, so that the focus events stay out of the exact
    // comparison.
    d.focus(f.txtNombre);
    const qsizetype start = f.log.size();
    d.type(f.txtNombre, "b");
    // KeyDown and KeyUp carry the key's code, 66 for the B key, while KeyPress carries the
    // character, 98 for a small b. Change falls between KeyPress and KeyUp because the text is
    // altered once both KeyPress handlers have let the character through.
    EXPECT_EQ(since(f.log, start), (QStringList{"Form_KeyDown 66 0", "txtNombre_KeyDown 66 0", "Form_KeyPress 98",
                                                "txtNombre_KeyPress 98", "txtNombre_Change", "Form_KeyUp 66",
                                                "txtNombre_KeyUp 66"}));
    EXPECT_EQ(f.txtNombre.Text(), "b");
}

TEST_F(FormBaseTest, KeyCodeZeroAndKeyAsciiChangesDecideWhatIsTyped) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.type(f.txtNombre, "ax");  // 'a' becomes 'A', 'x' is refused
    EXPECT_EQ(f.txtNombre.Text(), "A");

    f.consumeKey = 66;           // the form's preview consumes B: no KeyDown, KeyPress or typing below it
    const qsizetype start = f.log.size();
    d.type(f.txtNombre, "b");
    EXPECT_EQ(f.txtNombre.Text(), "A");
    // Consuming the key stops the press alone. The release still goes to the form and then to the
    // text box, so a KeyUp handler cannot assume that its control saw the matching KeyDown.
    EXPECT_EQ(since(f.log, start), (QStringList{"Form_KeyDown 66 0", "Form_KeyUp 66", "txtNombre_KeyUp 66"}));
}

TEST_F(FormBaseTest, EnterClicksTheDefaultButtonUnseenByTheControls) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    // Typing first puts the focus in the box, so the Enter below adds no focus events to the exact
    // comparison.
    d.type(f.txtObservaciones, "uno");
    const qsizetype start = f.log.size();
    d.key(f.txtObservaciones, vbKeyReturn);
    // The whole tail is the one Click: not even the form's own KeyDown preview sees an Enter that
    // the Default button takes.
    EXPECT_EQ(since(f.log, start), QStringList{"cmdAceptar_Click"});
    EXPECT_EQ(f.txtObservaciones.Text(), "uno");  // no new line in the multi-line box
    EXPECT_TRUE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    // Accepting hides the form without unloading it, so the caller can still read the controls
    // afterwards.
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormBaseTest, EscClicksTheCancelButtonAndAFocusedButtonTakesEnter) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    // Starting from true makes the Cancel handler's work visible, since it has to set the variable
    // back to false.
    f.aceptar = true;
    d.key(f.txtNombre, vbKeyEscape);
    // `filter` matches substrings, so "Key" covers KeyDown, KeyPress and KeyUp of the form and its
    // controls alike.
    EXPECT_EQ(f.log.filter("Key").size(), 0);
    EXPECT_FALSE(f.aceptar);
    EXPECT_FALSE(f.isVisible());

    // The Cancel click hid the form. Building another driver shows it again, which each further
    // key press here needs.
    FormDriver again(f);
    qsizetype start = f.log.size();
    again.key(f.cmdCancelar, vbKeyReturn);  // Enter on a focused button clicks that button, not the Default one
    // Moving the focus to the button logs events too, and the filter leaves just the clicks to
    // compare.
    EXPECT_EQ(since(f.log, start).filter("Click"), QStringList{"cmdCancelar_Click"});

    FormDriver third(f);
    start = f.log.size();
    third.key(f.cmdCancelar, vbKeySpace);  // Space is a key like any other, and the button's own click
    EXPECT_EQ(since(f.log, start).filter("cmdCancelar"), (QStringList{"cmdCancelar_KeyPress 32", "cmdCancelar_Click"}));
}

TEST_F(FormBaseTest, WithoutTheButtonsEnterAndEscAreOrdinaryKeys) {
    FrmPrueba& f = gFrmPrueba.Get();
    // Hiding one button and disabling the other covers both states that take a button out of the
    // Enter and Esc routing.
    f.cmdAceptar.SetVisible(false);
    f.cmdCancelar.SetEnabled(false);
    FormDriver d(f);
    d.key(f.txtObservaciones, vbKeyReturn);
    d.key(f.txtObservaciones, vbKeyEscape);
    EXPECT_TRUE(f.log.contains("txtObservaciones_KeyDown 13"));
    EXPECT_TRUE(f.log.contains("Form_KeyPress 27"));
    // With no Default button to take it, Enter types a line break in the multi-line box, and the
    // text reads back with CR and LF, two characters for one key.
    EXPECT_EQ(f.txtObservaciones.Text(), "\r\n");
    EXPECT_TRUE(f.isVisible());  // Qt's Esc does not reject the dialog
}

TEST_F(FormBaseTest, CloseBoxUnloadsWithoutTheCancelPath) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.modo = "alta";
    FormDriver d(f);
    f.txtNombre.SetText("algo");
    // The Cancel button's handler sets this to false, so a value still true after the close shows
    // that its code was not run.
    f.aceptar = true;
    d.close();
    EXPECT_TRUE(f.log.contains("Form_Unload"));
    EXPECT_FALSE(f.log.contains("cmdCancelar_Click"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    // `f` stays valid after the unload: the object lives on and just its loaded state goes. That
    // is why its log can also be read here and keeps counting across loads, reaching two Form_Load
    // entries at the end.
    EXPECT_TRUE(f.aceptar);  // public variables keep theirs and reading them loads nothing
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    EXPECT_TRUE(f.log.contains("UserControl_Terminate"));
    // A control touch loads it again, with the controls as designed.
    EXPECT_EQ(f.txtNombre.Text(), "");
    EXPECT_TRUE(gFrmPrueba.IsLoaded());
    EXPECT_EQ(f.log.filter("Form_Load").size(), 2);
}

TEST_F(FormBaseTest, ModalShowThroughTheSeamEndsWhenTheFormHides) {
    // The callback has to be registered before Show, which does not return until the form hides.
    // Enter clicks the Default button, whose handler hides the form, and that ends both the
    // callback's work and the modal wait.
    op.modal(FormDriver::modal([](FormDriver& d) {
        d.type("txtNombre", "abc");
        d.key("txtNombre", vbKeyReturn);
    }));
    gFrmPrueba->modo = "modal";
    gFrmPrueba->Show(vbModal);
    EXPECT_TRUE(gFrmPrueba->aceptar);
    // The form's KeyPress handling turns the typed 'a' into 'A', so "abc" arrives as "Abc".
    EXPECT_EQ(gFrmPrueba->txtNombre.Text(), "Abc");
    EXPECT_TRUE(gFrmPrueba->log.contains("Form_Load modal"));
    ASSERT_EQ(op.prompts().size(), 1);
    // The operator records a modal show as a prompt whose text is the form's name.
    EXPECT_EQ(op.prompts()[0].text, "FrmPrueba");
}

TEST_F(FormBaseTest, ChangesByCodeRaiseTheirEventsAndOnlyThose) {
    FrmPrueba& f = gFrmPrueba.Get();
    // Loading now keeps Form_Load out of the first case, whose control access would otherwise
    // trigger it.
    Load(f);
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList events;
    };
    // The rows run in order on one form and build on each other: "already selected" needs index 1
    // from the row before, and "equal text" needs the "ABC" set earlier. An option button raises
    // Click even when it is already True, unlike the check box and the combos. Tractor is added as
    // entry 3 and removed again, which leaves entries 0 to 2.
    const Case cases[] = {
        {"combo ListIndex", [&] { f.cboTipo.SetListIndex(1); }, {"cboTipo_Click 1"}},
        {"combo ListIndex already selected", [&] { f.cboTipo.SetListIndex(1); }, {}},
        {"combo Text of a drop-down list selects", [&] { f.cboTipo.SetText("Moto"); }, {"cboTipo_Click 2"}},
        {"combo AddItem and Clear", [&] { f.cboTipo.AddItem("Tractor"); f.cboTipo.RemoveItem(3); }, {}},
        {"list ListIndex", [&] { f.lstBases.SetListIndex(0); }, {"lstBases_Click 0"}},
        {"check Value", [&] { f.chkActivo.SetValue(1); }, {"chkActivo_Click 1"}},
        {"check Value unchanged", [&] { f.chkActivo.SetValue(1); }, {}},
        {"option Value True", [&] { f.optTipo1.SetValue(true); }, {"optTipo1_Click"}},
        {"option Value True again", [&] { f.optTipo1.SetValue(true); }, {"optTipo1_Click"}},
        {"text changed", [&] { f.txtNombre.SetText("ABC"); }, {"txtNombre_Change"}},
        {"editable combo Text", [&] { f.cboBuscar.SetText("ab"); }, {"cboBuscar_Change ab"}},
        {"editable combo equal Text", [&] { f.cboBuscar.SetText("ab"); }, {}},
        {"equal text", [&] { f.txtNombre.SetText("ABC"); }, {}},
        {"scroll bar Value", [&] { f.hsbDesplaza.SetValue(40); }, {"hsbDesplaza_Change 40"}},
    };
    for (const Case& c : cases) {
        const qsizetype start = f.log.size();
        c.change();
        EXPECT_EQ(since(f.log, start), c.events) << c.what;
    }
    EXPECT_FALSE(f.optTipo0.Value());
    EXPECT_EQ(errorOf([&] { f.cboTipo.SetText("Avión"); }), 383);  // not in a drop-down list
    // The list has entries 0 to 2, so 7 is out of range.
    EXPECT_EQ(errorOf([&] { f.cboTipo.SetListIndex(7); }), 380);
    EXPECT_EQ(errorOf([&] { f.hsbDesplaza.SetValue(101); }), 380);
}

TEST_F(FormBaseTest, TheOperatorsChoicesRaiseClick) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.choose(f.cboTipo, 2);
    d.click(f.lstBases, 1);
    d.click(f.chkActivo);
    d.click(f.optTipo1);
    d.type(f.cboBuscar, "z");
    d.dblClick(f.lstBases, 0);
    d.rightClick(f.txtCodigo);
    // Focus changes are logged in between, so the loop looks for the presence of each entry and
    // not for an exact sequence.
    for (const char* e : {"cboTipo_Click 2", "lstBases_Click 1", "chkActivo_Click 1", "optTipo1_Click",
                          "cboBuscar_Change z", "lstBases_DblClick 0", "txtCodigo_MouseDown 2 0"})
        EXPECT_TRUE(f.log.contains(e)) << e;
    EXPECT_EQ(f.lstBases.Text(), "EMPRESA");  // the double click highlighted the first
}

TEST_F(FormBaseTest, ArrayElementsHandTheirIndexAndLoadCopiesElementZero) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.key(f.txtFields(2), vbKeyF5);
    EXPECT_TRUE(f.log.contains("txtFields_GotFocus 2"));
    EXPECT_TRUE(f.log.contains("txtFields_KeyDown 2 116"));

    f.txtFields(0).SetMaxLength(4);
    f.txtFields(0).SetTag("PATENTE");
    // Load copies the values element 0 has at this moment, not its designed ones, hence the two
    // setters above. Visible is the exception: the copy starts hidden. The reference must not be
    // used after the Unload below, which removes element 5 from the array.
    TextBox& added = f.txtFields.Load(5);
    EXPECT_EQ(added.widget().objectName(), "txtFields(5)");
    EXPECT_EQ(added.Name(), "txtFields");
    EXPECT_EQ(added.Index(), 5);
    EXPECT_EQ(added.MaxLength(), 4);
    EXPECT_EQ(added.Tag(), "PATENTE");
    EXPECT_FALSE(added.Visible());
    // Loading an index already in use and reading one that was never loaded are different errors,
    // 360 and 340.
    EXPECT_EQ(errorOf([&] { f.txtFields.Load(5); }), 360);
    EXPECT_EQ(errorOf([&] { f.txtFields(4); }), 340);
    // Indexes may have gaps. With 0, 1, 2 and 5 loaded, Count is 4 while UBound is 5, so a loop
    // from LBound to UBound would hit error 340 at 3. The range-for visits just the existing
    // elements, in ascending order.
    EXPECT_EQ(f.txtFields.Count(), 4);
    EXPECT_EQ(f.txtFields.LBound(), 0);
    EXPECT_EQ(f.txtFields.UBound(), 5);
    QList<int> order;
    for (TextBox& t : f.txtFields) order << t.Index();
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 5}));

    // The copy starts hidden and could not take the focus for the key press below.
    added.SetVisible(true);
    d.key(added, vbKeyA);
    EXPECT_TRUE(f.log.contains("txtFields_KeyDown 5 65"));

    // Unload drops the loaded element and puts element 0 back as designed.
    f.Unload();
    EXPECT_FALSE(f.txtFields.Exists(5));
    EXPECT_EQ(f.txtFields(0).MaxLength(), 0);
    EXPECT_EQ(f.txtFields(0).Tag(), "");
}

TEST_F(FormBaseTest, DefaultInstanceIsBuiltUnloadedAndLoadedByAControlTouch) {
    EXPECT_FALSE(gFrmPrueba.Exists());
    gFrmPrueba->modo = "consulta";  // a public variable builds the form but does not load it
    EXPECT_TRUE(gFrmPrueba.Exists());
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    // An empty log shows that building the form ran none of its logged events, Form_Load included.
    EXPECT_TRUE(gFrmPrueba->log.isEmpty());

    gFrmPrueba->txtNombre.SetText("XYZ");  // the first touch of a control runs Load, with the variable set
    EXPECT_TRUE(gFrmPrueba.IsLoaded());
    EXPECT_TRUE(gFrmPrueba->log.contains("Form_Load consulta"));
    EXPECT_EQ(gFrmPrueba->log.filter("Form_Load").size(), 1);

    FrmPrueba* first = &gFrmPrueba.Get();
    // Unload keeps the object and its public variables. Release below destroys the object, so the
    // next access builds a new one with its variables at their initial values.
    gFrmPrueba.Unload();
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    EXPECT_EQ(gFrmPrueba->modo, "consulta");
    gFrmPrueba.Release();
    EXPECT_FALSE(gFrmPrueba.Exists());
    // The new object may be given the address of the old one, so an address alone proves nothing
    // and equal addresses are compared with null instead. The emptied `modo` on the next line is
    // what tells the two instances apart.
    EXPECT_NE(&gFrmPrueba.Get(), first == &gFrmPrueba.Get() ? nullptr : first);
    EXPECT_EQ(gFrmPrueba->modo, "");
    EXPECT_EQ(gFrmPrueba->txtNombre.Text(), "");
}

TEST_F(FormBaseTest, FocusMovesRaiseValidateLostFocusGotFocusAndCancelKeepsTheFocus) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.type(f.txtCodigo, "MAL");
    qsizetype start = f.log.size();
    d.focus(f.txtNombre);
    EXPECT_EQ(since(f.log, start), QStringList{"txtCodigo_Validate"});
    EXPECT_EQ(d.focused(), &f.txtCodigo);
    d.click(f.cmdAceptar);  // a click on a button that cannot take the focus never happens
    // The click asks for the focus first, so Validate runs a second time and refuses again. No
    // cmdAceptar_Click follows, and the form stays open.
    EXPECT_EQ(since(f.log, start), (QStringList{"txtCodigo_Validate", "txtCodigo_Validate"}));
    EXPECT_EQ(d.focused(), &f.txtCodigo);
    EXPECT_TRUE(f.isVisible());

    f.txtNombre.SetCausesValidation(false);  // a control that causes no validation takes the focus at once
    start = f.log.size();
    d.focus(f.txtNombre);
    // CausesValidation is read from the control that is about to receive the focus, not from the
    // one losing it. So "MAL" stays in txtCodigo and the focus leaves without a Validate.
    EXPECT_EQ(since(f.log, start), (QStringList{"txtCodigo_LostFocus", "txtNombre_GotFocus"}));

    d.type(f.txtCodigo, "BIEN");
    f.txtNombre.SetCausesValidation(true);
    start = f.log.size();
    d.key(vbKeyTab);  // Tab follows reading order: txtCodigo -> chkActivo beside it
    EXPECT_EQ(since(f.log, start).filter("txtCodigo"), (QStringList{"txtCodigo_Validate", "txtCodigo_LostFocus"}));
    EXPECT_EQ(d.focused(), &f.chkActivo);
}

TEST_F(FormBaseTest, SetFocusOnAHiddenOrDisabledControlRaisesError5) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    f.txtCodigo.SetVisible(false);
    f.txtNombre.SetEnabled(false);
    EXPECT_EQ(errorOf([&] { f.txtCodigo.SetFocus(); }), 5);
    EXPECT_EQ(errorOf([&] { f.txtNombre.SetFocus(); }), 5);
    // A visible, enabled control accepts the same call, so the errors above come from the state of
    // the controls and not from SetFocus itself.
    f.txtFields(1).SetFocus();
    EXPECT_EQ(d.focused(), &f.txtFields(1));

    // Inside a disabled frame: own Enabled reads back as set, the option cannot take the focus.
    f.fraTipo.SetEnabled(false);
    // Enabled reports the control's own setting, so code that wants to know whether the focus can
    // move has to consider the containers too.
    EXPECT_TRUE(f.optTipo1.Enabled());
    EXPECT_EQ(errorOf([&] { f.optTipo1.SetFocus(); }), 5);
}

TEST_F(FormBaseTest, TabOrderAndSendKeysFollowTheFormsList) {
    FrmPrueba& f = gFrmPrueba.Get();
    // The list is given before the form is shown. A control's TabIndex is its place in it, counted
    // from 0, so txtNombre in fourth place reads 3. Below, Tab goes from field 2 to 1 to 0, and
    // Shift+Tab goes back to 1.
    f.TabOrder({&f.txtFields(2), &f.txtFields(1), &f.txtFields(0), &f.txtNombre});
    FormDriver d(f);
    d.focus(f.txtFields(2));
    SendKeys("{TAB}");
    EXPECT_EQ(d.focused(), &f.txtFields(1));
    d.key(vbKeyTab);
    EXPECT_EQ(d.focused(), &f.txtFields(0));
    d.key(vbKeyTab, vbShiftMask);
    EXPECT_EQ(d.focused(), &f.txtFields(1));
    EXPECT_EQ(f.txtNombre.TabIndex(), 3);
    EXPECT_EQ(errorOf([] { SendKeys("{ENTER}"); }), 5);
}

TEST_F(FormBaseTest, UserControlPreviewSeesKeysAfterTheFormAndBeforeItsControl) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    qsizetype start = f.log.size();
    d.key(f.ucPrueba.txtInterno, vbKeyF9);
    // F9 is key code 120. The preview chain runs from the outside in: form, user control, inner
    // text box.
    EXPECT_EQ(since(f.log, start).filter("KeyDown"),
              (QStringList{"Form_KeyDown 120 0", "UserControl_KeyDown 120", "txtInterno_KeyDown 120"}));
    // Consuming the key in the user control cuts the chain at that level: the form has already
    // seen it, and the inner text box no longer does.
    f.ucPrueba.consume = vbKeyF9;
    start = f.log.size();
    d.key(vbKeyF9);
    EXPECT_EQ(since(f.log, start).filter("KeyDown"), (QStringList{"Form_KeyDown 120 0", "UserControl_KeyDown 120"}));
    EXPECT_TRUE(f.log.contains("UserControl_InitProperties"));
}

TEST_F(FormBaseTest, AnErrorLeavingAHandlerIsReportedAndTheProgramGoesOn) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.failOnAccept = true;
    FormDriver d(f);
    // The answer is scripted before the key press, because the error report is a message box that
    // opens while the key is still being handled.
    op.answer(ui::vbOK, "Subíndice fuera del intervalo");
    d.key(f.txtNombre, vbKeyReturn);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    EXPECT_TRUE(op.prompts()[0].text.contains("FrmPrueba.cmdAceptar_Click"));
    // The error left the handler before it could hide the form, which a successful accept does.
    EXPECT_TRUE(f.isVisible());
    d.type(f.txtNombre, "b");  // still running
    EXPECT_EQ(f.txtNombre.Text(), "b");

    // A reporter installed by the program gets it instead.
    QStringList reported;
    // The reporter receives the error and the place as "Form.control_Event". With it installed,
    // the failure lands in `reported` as number 9 and that place.
    SetErrorReporter([&](const Error& e, const QString& where) { reported << QString::number(e.number) + ' ' + where; });
    d.key(f.txtNombre, vbKeyReturn);
    EXPECT_EQ(reported, QStringList{"9 FrmPrueba.cmdAceptar_Click"});
}

TEST_F(FormBaseTest, EndProgramFromAHandlerReachesTheTestThatPressedTheKey) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.endOnAccept = true;
    FormDriver d(f);
    // A try block is used instead of EXPECT_THROW because the exit code carried by the exception
    // is checked too.
    try {
        d.key(f.txtNombre, vbKeyReturn);
        FAIL() << "EndProgram did not reach the test";
    } catch (const ui::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    // The escape has been delivered to the test, so none may remain pending behind it.
    EXPECT_FALSE(HandlerEscapePending());
    EXPECT_FALSE(f.aceptar);  // nothing after EndProgram ran
}

TEST_F(FormBaseTest, AModalChildOpenedByAKeyIsDrivenByTheOperatorsCallback) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    // The F2 handler shows the child modally, so this callback runs nested inside the `d.key` call
    // further down. That call returns once the child has closed and the caller's handler has
    // logged the value.
    op.modal(FormDriver::modal([](FormDriver& child) {
        child.type("txtValor", "42");
        child.key("txtValor", vbKeyReturn);
    }));
    d.key(f.txtNombre, vbKeyF2);
    EXPECT_TRUE(f.log.contains("hija 42"));
    EXPECT_FALSE(gFrmHija.Exists());
    d.type(f.txtNombre, "b");  // the caller has the keyboard again
    EXPECT_EQ(f.txtNombre.Text(), "b");

    // EndProgram in the child reaches the test through both forms' handlers; the caller's code after the show
    // never runs.
    op.modal(FormDriver::modal([](FormDriver& child) {
        child.type("txtValor", "FIN");
        child.key("txtValor", vbKeyReturn);
    }));
    EXPECT_THROW(d.key(f.txtNombre, vbKeyF2), ui::ProgramEnded);
    // The one entry is "hija 42" from the first round. A second one would mean that the caller's
    // handler had gone on after the child ended the program.
    EXPECT_EQ(f.log.filter("hija").size(), 1);
}

TEST_F(FormBaseTest, AnUnscriptedPromptInAModalChildReachesTheTest) {
    ui::ScriptedOperator local;  // its record of unexpected prompts is this test's to check
    {
        // The local operator replaces `op` inside this block alone, so the deliberate unexpected
        // prompt is recorded there and not in the fixture's operator.
        const ui::ScopedOperator scope(local);
        FrmPrueba& f = gFrmPrueba.Get();
        f.failOnAccept = true;  // its error report is a message box nobody scripted
        local.modal(FormDriver::modal([](FormDriver& d) { d.key("txtNombre", vbKeyReturn); }));
        // The exception crosses several levels: Enter runs the accept handler, its error opens a
        // message box, the operator has no answer and throws, and the throw comes out of the modal
        // Show. The form must be hidden again by then.
        EXPECT_THROW(f.Show(vbModal), ui::UnexpectedPrompt);
        EXPECT_FALSE(f.isVisible());
    }
    ui::setOperator(&op);
    EXPECT_EQ(local.unexpected().size(), 1);
}

TEST_F(FormBaseTest, TheProgramsModalWaitEndsWithHideAndOutlivesATopMostSwitch) {
    // The production operator: a real modal loop, left by Hide only.
    ui::setOperator(nullptr);
    FrmPrueba& f = gFrmPrueba.Get();
    bool waitedForHide = false;
    // Both timers are queued before Show, which blocks until Hide. The first switches to top-most
    // inside the modal loop, and changing window flags makes Qt hide the widget for a moment. If
    // that ended the wait, the form would no longer be visible when the second timer looks at 30
    // ms.
    QTimer::singleShot(0, &f, [&] { f.SetTopMost(true); });
    QTimer::singleShot(30, &f, [&] {
        waitedForHide = f.isVisible();
        f.txtNombre.SetText("hecho");
        f.Hide();
    });
    f.Show(vbModal);
    ui::setOperator(&op);
    EXPECT_TRUE(waitedForHide);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.txtNombre.Text(), "hecho");
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormBaseTest, TimerTicksOnlyWhileItsFormIsLoadedAndWindowCallsReachTheWindow) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.tmrAnima.SetInterval(10);
    // Forty milliseconds is four intervals, yet nothing ticks, because the form is not loaded. The
    // same wait after the driver has shown it does produce ticks.
    QTest::qWait(40);
    EXPECT_TRUE(f.log.filter("tmrAnima").isEmpty());
    FormDriver d(f);
    QTest::qWait(40);
    EXPECT_FALSE(f.log.filter("tmrAnima").isEmpty());
    f.tmrAnima.SetEnabled(false);
    const qsizetype start = f.log.size();
    // Fire raises the event directly, even with the timer disabled, which lets a test tick without
    // waiting.
    f.tmrAnima.Fire();
    EXPECT_EQ(since(f.log, start), QStringList{"tmrAnima_Timer"});

    f.SetOpacity(200);
    // The 0 to 255 scale becomes Qt's 0 to 1, here about 0.784, and the tolerance allows for
    // rounding in the window system.
    EXPECT_NEAR(f.windowOpacity(), 200 / 255.0, 0.01);
    f.SetTopMost(true);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    // The native window is checked as well as the widget, since the flag has to reach both. The
    // form must also stay on screen, because Qt hides a widget whose flags change.
    EXPECT_TRUE(f.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.isVisible());
    f.SetTopMost(false);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(FormBaseTest, LayoutOfTheTestForm) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    // The check also leaves a picture of the form in the artefacts folder, named after its
    // argument.
    d.checkLayout("FrmPrueba");
    EXPECT_TRUE(QFile::exists(TestArtefactsFolder() + "/FrmPrueba.png"));
}

TEST_F(FormBaseTest, ShowingRaisesLoadActivateAndWritingTheWidthResize) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    EXPECT_EQ(f.log.filter("Form_Load").size(), 1);
    EXPECT_EQ(f.log.filter("Form_Activate").size(), 1);
    const qsizetype start = f.log.size();
    f.SetWidth(8400);
    EXPECT_EQ(since(f.log, start), QStringList{"Form_Resize 8400"});
    // Addresses are compared, so the lookup must give back the very control and not a copy. An
    // array element is found by name and index in one string, and case does not matter, as the
    // next line shows.
    EXPECT_EQ(&f.Controls("txtFields(1)"), &f.txtFields(1));
    EXPECT_EQ(&f.Controls<TextBox>("TXTNOMBRE"), &f.txtNombre);
    EXPECT_EQ(errorOf([&] { f.Controls("Utilvex1"); }), 730);
}

TEST_F(FormBaseTest, PictureBoxDrawsInTwips) {
    FrmPrueba& f = gFrmPrueba.Get();
    PictureBox pic(&f, "picStatus");
    // At 15 twips per pixel this is a box of 100 by 20 pixels. The line to 750 twips then fills up
    // to pixel 50, so pixel 10 is blue and pixel 90 keeps the white background.
    pic.Move(0, 0, 1500, 300);
    pic.SetBackColor(vbWhite);
    pic.Cls();
    pic.Line(0, 0, 750, 300, RGB(0, 0, 255), true, true);  // the left half filled
    EXPECT_EQ(pic.Image().pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(pic.Image().pixelColor(90, 10), QColor(255, 255, 255));
    // The drawing area is 60 twips, or 4 pixels, narrower than the control.
    EXPECT_EQ(pic.ScaleWidth(), 1500 - 60);
    pic.SetCurrentY(0);
    pic.Print("X");
    // Print moves the current position down by one line height, ready for the next Print.
    EXPECT_EQ(pic.CurrentY(), pic.TextHeight("X"));

    const QString file = tempFile("icono.png");
    ASSERT_TRUE(pic.Image().save(file));
    EXPECT_EQ(LoadPicture(file).size(), pic.Image().size());
    EXPECT_TRUE(LoadPicture("").isNull());
    EXPECT_EQ(errorOf([&] { LoadPicture(tempFile("falta.png")); }), 53);
}

// Where the red picture shows on the button as drawn.
static QRect redPart(QWidget& w) {
    // `grab` renders the widget without needing a screen. Its pixels are compared with widget
    // coordinates by the caller, which holds while the device pixel ratio is 1.
    const QImage image = w.grab().toImage();
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 60 && c.blue() < 60)
                r |= QRect(x, y, 1, 1);
    // Starting from a null rectangle, each red pixel widens the union, so the result is the
    // bounding box of the red area, or empty if none was drawn. The callers assert on that before
    // they use it.
    return r;
}

TEST_F(FormBaseTest, AGraphicalButtonDrawsItsPictureAboveItsCaptionAStandardOneBesideIt) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    QPixmap rojo(32, 32);
    rojo.fill(Qt::red);
    CommandButton grafico(&f, "cmdGrafico"), normal(&f, "cmdNormal");
    for (CommandButton* b : {&grafico, &normal}) {
        b->SetCaption("[Supr] Eliminar");
        b->SetPicture(QIcon(rojo));
        // The form is already on screen, and Qt leaves children added to a visible parent hidden
        // until they are shown.
        b->show();
    }
    grafico.SetStyle(CommandButton::vbButtonGraphical);
    // In pixels this is 81 by 81, and the other button is 160 by 28, starting below it.
    grafico.Move(0, 0, 1215, 1215);
    normal.Move(0, 1300, 2400, 420);

    // Graphical: the picture centred over a caption that has the button's whole width.
    const QRect picture = redPart(grafico);
    const QRect caption = grafico.CaptionRect();
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_LE(picture.bottom(), caption.top());
    // One pixel of slack covers the rounding when an even-sized picture is centred in an odd
    // width.
    EXPECT_LE(std::abs(picture.center().x() - grafico.width() / 2), 1);
    EXPECT_GE(caption.width(), grafico.width() - 12);
    EXPECT_GE(caption.width(), grafico.fontMetrics().horizontalAdvance("[Supr] Eliminar"));
    // Standard: the picture on the caption's line, beside it.
    const QRect beside = redPart(normal);
    const int line = normal.CaptionRect().center().y();
    ASSERT_FALSE(beside.isEmpty());
    // The caption's middle line has to cross the picture, which is what being beside it means
    // here.
    EXPECT_TRUE(beside.top() < line && line < beside.bottom()) << beside.top() << " " << line;
    EXPECT_LT(normal.CaptionRect().width(), normal.width() - beside.width());
}

TEST_F(FormBaseTest, TwipsGeometryReadsBackAsWritten) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.txtNombre.Move(1000, 200, 2000, 310);
    EXPECT_EQ(f.txtNombre.Left(), 1000);
    EXPECT_EQ(f.txtNombre.Width(), 2000);
    // Pixels are twips divided by 15 and rounded: 1000 gives 66.7 and so 67, 200 gives 13, 2000
    // gives 133 and 310 gives 21. Going back from 67 would give 1005, so Left must return the
    // stored twips and not a value computed from the geometry.
    EXPECT_EQ(f.txtNombre.widget().geometry(), QRect(67, 13, 133, 21));
    EXPECT_EQ(f.Width(), 7200);
    f.SetLeft(1500);  // a form that places itself keeps its place and its fixed border when shown
    FormDriver d(f);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.txtNombre.SetBackColor(vbCyan);
    // Colour numbers hold blue in the high byte and red in the low one, so 0xFFFF00 is cyan, the
    // QColor(0, 255, 255) on the next line.
    EXPECT_EQ(f.txtNombre.BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.txtNombre.focusTarget()->palette().color(QPalette::Base), QColor(0, 255, 255));
    // An untouched control returns the system colour number itself, marked by its high bit, and
    // not the colour it currently stands for in the palette.
    EXPECT_EQ(f.txtCodigo.BackColor(), 0x80000005u);
    f.txtNombre.SetFontName("Consolas");
    // The name reads back as written even though the widget draws with a substitute family.
    EXPECT_EQ(f.txtNombre.FontName(), "Consolas");
    EXPECT_TRUE(f.txtNombre.widget().font().family().contains("Mono"));
}

}  // namespace

namespace {

// One row holds a Qt key event on the input side and the key code, shift mask and character
// expected from it. `text` is UTF-8.
struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int keyCode, shift, keyAscii;
};

// The keypad digit differs from the plain one by its modifier alone, giving 103 instead of 55,
// though both type character 55. The shift mask is 1 for Shift, 2 for Ctrl and 4 for Alt. A
// `keyAscii` of 0 means that the key yields no character, which holds for Tab although its event
// carries text.
const KeyCase kKeyCases[] = {
    {"letter", Qt::Key_A, Qt::NoModifier, "a", 65, 0, 97},
    {"capital with Shift", Qt::Key_A, Qt::ShiftModifier, "A", 65, 1, 65},
    {"Ctrl+C gives its control character", Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
    {"enye in the code page", Qt::Key_Ntilde, Qt::NoModifier, "\xc3\xb1", 78, 0, 241},
    {"digit", Qt::Key_7, Qt::NoModifier, "7", 55, 0, 55},
    {"keypad digit", Qt::Key_7, Qt::KeypadModifier, "7", 103, 0, 55},
    {"keypad point", Qt::Key_Period, Qt::KeypadModifier, ".", 110, 0, 46},
    {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0, 8},
    {"Tab types nothing", Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0, 0},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, "", 46, 0, 0},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier, "", 34, 0, 0},
    {"Down", Qt::Key_Down, Qt::NoModifier, "", 40, 0, 0},
    {"F12 with Alt", Qt::Key_F12, Qt::AltModifier, "", 123, 4, 0},
};

class KeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, QtKeyEventToOriginalCodes) {
    const KeyCase& c = GetParam();
    const QKeyEvent e(QEvent::KeyPress, c.qtKey, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(KeyCodeOf(e), c.keyCode);
    EXPECT_EQ(ShiftOf(e.modifiers()), c.shift);
    EXPECT_EQ(KeyAsciiOf(e), c.keyAscii);
    // The way back, as the form driver and SendKeys press keys.
    if (!(c.modifiers & Qt::KeypadModifier) && c.qtKey != Qt::Key_Ntilde) {
        // The way back starts from the key code and shift mask alone. The mask has no bit for the
        // keypad, and the enye shares code 78 with N, so those rows are left out.
        EXPECT_EQ(KeyCodeOf(QKeyEvent(QEvent::KeyPress, QtKeyOf(c.keyCode), QtModifiersOf(c.shift))), c.keyCode);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyMapping, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return caseName(info.index, info.param.what); });

TEST(Colours, NumbersReadBackAndSystemColoursComeFromThePalette) {
    EXPECT_EQ(ColorOf(RGB(255, 128, 0)), QColor(255, 128, 0));
    // Read as blue, green, red: C0 is blue 192, and green and red are both 255.
    EXPECT_EQ(ColorOf(0xC0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(ColorNumberOf(QColor(0, 255, 255)), 0xFFFF00u);
    EXPECT_EQ(ColorOf(vbWindowBackground), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorOf(vbButtonFace), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(FontFamilyFor("Tahoma"), FontFamilyFor("MS Sans Serif"));
    EXPECT_NE(FontFamilyFor("Consolas"), FontFamilyFor("Arial"));
}

// A picture inside a frame whose MouseDown waits for the release with the window messages running (a held arrow),
// and an editable combo whose list holds entries that begin like the typed text.
class FrmFlechas : public vb::Form {
public:
    FrmFlechas() : vb::Form(QStringLiteral("FrmFlechas")) {
        SetWidth(4800);
        SetHeight(2400);
        fraLista.Move(120, 120, 2400, 1200);
        imgSubir.SetCaption(QStringLiteral("^"));
        imgSubir.Move(120, 300, 600, 480);
        cboRegistros.Move(2760, 120, 1200, 315);
        // Both entries begin with "2", so a combo that completed typing would show a longer text
        // than the one typed.
        for (const char* t : {"20", "2000"}) cboRegistros.AddItem(QString::fromLatin1(t));
        // With `espera` set, this handler stays in its loop until MouseUp, dispatched from inside
        // processEvents, clears `apretado`. The flag must be set before the loop starts, and a
        // release has to arrive or the handler never returns. With `espera` false the loop ends at
        // once.
        On(imgSubir, &vb::Events::MouseDown, [this](int, int, int, int) {
            log << QStringLiteral("MouseDown");
            apretado = true;
            while (apretado && espera) QCoreApplication::processEvents();
        });
        On(imgSubir, &vb::Events::MouseUp, [this](int, int, int, int) {
            log << QStringLiteral("MouseUp");
            apretado = false;
        });
        On(imgSubir, &vb::Events::Click, [this] { log << QStringLiteral("Click"); });
        On(cboRegistros, &vb::Events::Click, [this] { log << QStringLiteral("cboRegistros_Click"); });
    }
    QStringList log;
    bool apretado = false;
    bool espera = false;
    // Members are built in declaration order, and imgSubir takes the frame's address as its
    // parent, so the frame has to come first.
    vb::Frame fraLista{this, QStringLiteral("fraLista")};
    vb::Label imgSubir{&fraLista, QStringLiteral("imgSubir")};
    vb::ComboBox cboRegistros{this, QStringLiteral("cboRegistros")};
};

TEST_F(FormBaseTest, AReleaseArrivingWhileMouseDownWaitsStillClicksAndCombosDoNotCompleteTyping) {
    FrmFlechas f;
    FormDriver d(f);
    d.click(f.imgSubir);
    EXPECT_EQ(f.log, QStringList({"MouseDown", "MouseUp", "Click"}));
    f.log.clear();
    f.espera = true;
    // The release is scheduled beforehand because `mouseDown` does not return while the handler
    // waits. The timer fires inside the handler's own event loop, and the log must still show
    // Click last, as in a plain click.
    QTimer::singleShot(20, &f, [&] { QTest::mouseRelease(FormDriver::mouseTarget(f.imgSubir), Qt::LeftButton); });
    d.mouseDown(f.imgSubir);
    EXPECT_EQ(f.log, QStringList({"MouseDown", "MouseUp", "Click"}));

    f.log.clear();
    d.type(f.cboRegistros, QStringLiteral("2"));
    EXPECT_EQ(f.cboRegistros.Text(), QStringLiteral("2"));
    // Typing must not select an entry either, which would have logged a Click.
    EXPECT_TRUE(f.log.isEmpty());
}

}  // namespace
