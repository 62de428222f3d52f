#pragma once
// The progress window: a borderless, translucent box centred on the screen with three lines of text over a running
// animation and an optional cancel button. Driven by Dll_Display.
#include "platform/controls/ImageList.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"

#include <cstdint>

class Lbf_CtrlDisplay : public vb::Form {
public:
    Lbf_CtrlDisplay();

    vb::ControlArray<vb::Label> LblCtrol{this, QStringLiteral("LblCtrol")};
    vb::Label Image1{this, QStringLiteral("Image1")};
    vb::ImageList ImageList1{this, QStringLiteral("ImageList1")};
    vb::CommandButton CmdDisplayCancelar{this, QStringLiteral("CmdDisplayCancelar")};
    vb::Timer Timer1{this, QStringLiteral("Timer1")};

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void CmdDisplayCancelar_Click();
    void Timer1_Timer();
    int16_t contador_ = 0;
};
