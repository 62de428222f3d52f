// Mouse-wheel scrolling: one line for every wheel message over a hooked grid or scroll bar, whatever its step;
// hooking failures reported as the original reports them; nothing reaches a released hook.
#include "WidgetsTest.h"

#include "platform/controls/FlexGrid.h"
#include "platform/ui/Form.h"
#include "widgets/clsMW.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>

namespace {

// A window holding the grid as the paged grid control does.
class FrmGrilla : public vb::Form {
public:
    FrmGrilla() : vb::Form(QStringLiteral("FrmGrilla")) {
        SetWidth(6000);
        SetHeight(3000);
        MsFlexGrid1.Move(0, 0, 6000, 3000);
        MsFlexGrid1.SetCols(3);
        MsFlexGrid1.SetRows(200);
    }
    vb::FlexGrid MsFlexGrid1{this, QStringLiteral("MsFlexGrid1")};
};

class RuedaMouseTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        form = vb::New<FrmGrilla>();
        form->Show();
        grilla = &form->MsFlexGrid1;
    }
    void TearDown() override {
        form.reset();
        WidgetsTest::TearDown();
    }
    // One wheel message over the widget (for a grid: over its cells), `grados` eighths of a degree; towards the
    // user is negative.
    static void rueda(QWidget& w, int grados) {
        QWidget* destino = &w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(&w)) destino = area->viewport();
        const QPointF en(destino->width() / 2.0, destino->height() / 2.0);
        QWheelEvent e(en, destino->mapToGlobal(en), QPoint(), QPoint(0, grados), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(destino, &e);
    }
    int fila() const { return grilla->verticalScrollBar()->value(); }
    std::unique_ptr<FrmGrilla> form;
    vb::FlexGrid* grilla = nullptr;
};

TEST_F(RuedaMouseTest, EveryWheelMessageScrollsTheGridOneLine) {
    clsMW gRuedaMouse;
    gRuedaMouse.InitMouseWheel(grilla);
    grilla->verticalScrollBar()->setValue(10);

    const struct {
        int grados;
        int fila;
    } pasos[] = {{-120, 11}, {-120, 12}, {-360, 13} /* a fast turn in one message */, {120, 12}, {240, 11}};
    for (const auto& p : pasos) {
        rueda(*grilla, p.grados);
        EXPECT_EQ(fila(), p.fila) << "step " << p.grados;
    }
    rueda(*grilla->verticalScrollBar(), -120);  // over the grid's own bar as well
    EXPECT_EQ(fila(), 12);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(RuedaMouseTest, AScrollBarScrollsOneLineAndOtherWindowsAreLeftAlone) {
    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 100);
    barra.setValue(50);
    QLabel etiqueta("sin desplazamiento");
    clsMW gRuedaMouse;
    gRuedaMouse.InitMouseWheel(&barra);
    gRuedaMouse.InitMouseWheel(&etiqueta);
    rueda(barra, -120);
    EXPECT_EQ(barra.value(), 51);
    rueda(barra, 120);
    EXPECT_EQ(barra.value(), 50);
    rueda(etiqueta, -120);  // no scrolling for its kind, and no failure
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(RuedaMouseTest, FailedHooksAreReportedAndLeaveTheFirstHookWorking) {
    clsMW gRuedaMouse;
    gRuedaMouse.InitMouseWheel(grilla);
    op.answer(ui::vbOK, "Window handle is already subclassed.");
    gRuedaMouse.InitMouseWheel(grilla);
    op.answer(ui::vbOK, "Invalid window handle.");
    gRuedaMouse.InitMouseWheel(nullptr);
    ASSERT_EQ(op.prompts().size(), 2);
    for (const ui::Prompt& p : op.prompts()) {
        EXPECT_EQ(p.title, "Error in clsMW.ssc_Subclass");
        EXPECT_EQ(p.buttons, ui::vbExclamation);
    }
    EXPECT_TRUE(op.unexpected().isEmpty());

    grilla->verticalScrollBar()->setValue(0);
    rueda(*grilla, -120);
    EXPECT_EQ(fila(), 1) << "still one line, not two";
}

TEST_F(RuedaMouseTest, AfterTheReleaseTheGridIsBackToItsOwnWheel) {
    auto gRuedaMouse = std::make_unique<clsMW>();
    gRuedaMouse->InitMouseWheel(grilla);
    gRuedaMouse.reset();
    grilla->verticalScrollBar()->setValue(0);
    rueda(*grilla, -360);
    EXPECT_EQ(fila(), 3) << "the grid's own scrolling, a row a notch, with no call into the released hook";
}

}  // namespace
