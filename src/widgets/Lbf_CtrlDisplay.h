#pragma once
// The progress window: a borderless, translucent box centred on the screen with three lines of text over a running
// animation and an optional cancel button. Driven by Dll_Display.
#include "platform/controls/ImageList.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <optional>

class Lbf_CtrlDisplay : public vb::Form {
public:
    Lbf_CtrlDisplay();

    vb::ControlArray<vb::Label> LblCtrol{this, QStringLiteral("LblCtrol")};
    vb::Label Image1{this, QStringLiteral("Image1")};
    vb::ImageList ImageList1{this, QStringLiteral("ImageList1")};
    vb::CommandButton CmdDisplayCancelar{this, QStringLiteral("CmdDisplayCancelar")};
    vb::Timer Timer1{this, QStringLiteral("Timer1")};

    // Sets the lines given (Caption reads the new text at once) and paints them, or the whole window when none is
    // given. A long process writes a line per step, far faster than anyone reads, and a paint per step cost a tenth
    // of its work: paints come at most once every IntervaloPintado ms. What is written in between is painted when
    // the interval ends (a timer, served whenever events run) or by PintaPendiente, whichever comes first.
    void MuestraLineas(const std::optional<QString> (&lineas)[3]);
    // Paints now whatever waits.
    void PintaPendiente();
    static int IntervaloPintado();
    static void SetIntervaloPintado(int milisegundos);

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void CmdDisplayCancelar_Click();
    void Timer1_Timer();
    int16_t contador_ = 0;
    int lineasPendientes_ = 0;   // bit i: line i waits for its paint
    bool ventanaPendiente_ = false;
    QElapsedTimer ultimoPintado_;
    QTimer pintaAlVencer_;
};
