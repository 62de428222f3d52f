// The form base offscreen: key routing, Default/Cancel, the close box, events raised by code, control arrays,
// default instances, Validate and focus, the handler boundary, the layout check.
#include "FormDriver.h"
#include "TestEnv.h"
#include "TestForms.h"

#include "Raised.h"
#include "platform/ui/Globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

namespace {

class FormBaseTest : public UnidariosTest {
protected:
    void TearDown() override {
        const bool pending = HandlerEscapePending();
        ClearPending();
        ReleaseAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetErrorReporter({});
        EXPECT_FALSE(pending) << "a handler left an exception nobody collected";
        UnidariosTest::TearDown();
    }
    // The log from `from` on.
    static QStringList since(const QStringList& log, qsizetype from) { return log.mid(from); }
};

TEST_F(FormBaseTest, KeyDownAndKeyPressReachTheFormBeforeTheControl) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.focus(f.txtNombre);
    const qsizetype start = f.log.size();
    d.type(f.txtNombre, "b");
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
    EXPECT_EQ(since(f.log, start), (QStringList{"Form_KeyDown 66 0", "Form_KeyUp 66", "txtNombre_KeyUp 66"}));
}

TEST_F(FormBaseTest, EnterClicksTheDefaultButtonUnseenByTheControls) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    d.type(f.txtObservaciones, "uno");
    const qsizetype start = f.log.size();
    d.key(f.txtObservaciones, vbKeyReturn);
    EXPECT_EQ(since(f.log, start), QStringList{"cmdAceptar_Click"});
    EXPECT_EQ(f.txtObservaciones.Text(), "uno");  // no new line in the multi-line box
    EXPECT_TRUE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormBaseTest, EscClicksTheCancelButtonAndAFocusedButtonTakesEnter) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    f.aceptar = true;
    d.key(f.txtNombre, vbKeyEscape);
    EXPECT_EQ(f.log.filter("Key").size(), 0);
    EXPECT_FALSE(f.aceptar);
    EXPECT_FALSE(f.isVisible());

    FormDriver again(f);
    const qsizetype start = f.log.size();
    d.key(f.cmdCancelar, vbKeyReturn);  // Enter on a focused button clicks that button, not the Default one
    EXPECT_EQ(since(f.log, start).filter("Click"), QStringList{"cmdCancelar_Click"});
}

TEST_F(FormBaseTest, WithoutTheButtonsEnterAndEscAreOrdinaryKeys) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.cmdAceptar.SetVisible(false);
    f.cmdCancelar.SetEnabled(false);
    FormDriver d(f);
    d.key(f.txtObservaciones, vbKeyReturn);
    d.key(f.txtObservaciones, vbKeyEscape);
    EXPECT_TRUE(f.log.contains("txtObservaciones_KeyDown 13"));
    EXPECT_TRUE(f.log.contains("Form_KeyPress 27"));
    EXPECT_EQ(f.txtObservaciones.Text(), "\r\n");
    EXPECT_TRUE(f.isVisible());  // Qt's Esc does not reject the dialog
}

TEST_F(FormBaseTest, CloseBoxUnloadsWithoutTheCancelPath) {
    FrmPrueba& f = gFrmPrueba.Get();
    f.modo = "alta";
    FormDriver d(f);
    f.txtNombre.SetText("algo");
    f.aceptar = true;
    d.close();
    EXPECT_TRUE(f.log.contains("Form_Unload"));
    EXPECT_FALSE(f.log.contains("cmdCancelar_Click"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    EXPECT_TRUE(f.aceptar);  // public variables keep theirs and reading them loads nothing
    EXPECT_FALSE(gFrmPrueba.IsLoaded());
    EXPECT_TRUE(f.log.contains("UserControl_Terminate"));
    // A control touch loads it again, with the controls as designed.
    EXPECT_EQ(f.txtNombre.Text(), "");
    EXPECT_TRUE(gFrmPrueba.IsLoaded());
    EXPECT_EQ(f.log.filter("Form_Load").size(), 2);
}

TEST_F(FormBaseTest, ModalShowThroughTheSeamEndsWhenTheFormHides) {
    op.modal(FormDriver::modal([](FormDriver& d) {
        d.type("txtNombre", "abc");
        d.key("txtNombre", vbKeyReturn);
    }));
    gFrmPrueba->modo = "modal";
    gFrmPrueba->Show(vbModal);
    EXPECT_TRUE(gFrmPrueba->aceptar);
    EXPECT_EQ(gFrmPrueba->txtNombre.Text(), "Abc");
    EXPECT_TRUE(gFrmPrueba->log.contains("Form_Load modal"));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].text, "FrmPrueba");
}

}  // namespace
