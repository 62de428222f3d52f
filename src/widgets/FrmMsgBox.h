#pragma once
// The timed message box: a modal notice with one of five pictures that closes at its button or, when Espera is
// given, by itself Espera seconds after it is shown. Filled and shown by MostrarMensajeTemporal.
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/Shape.h"

#include <QString>
#include <cstdint>
#include <functional>

class FrmMsgBox : public vb::Form {
public:
    FrmMsgBox();

    // Public variables.
    QString Mensaje;
    QString Titulo;
    int16_t Espera = 0;  // seconds; 0 or less waits for the button

    vb::Label LblMensaje{this, QStringLiteral("LblMensaje")};
    vb::ControlArray<vb::Label> Image1{this, QStringLiteral("Image1")};
    vb::CommandButton CmdAceptar{this, QStringLiteral("CmdAceptar")};
    vb::Shape Line1{this, QStringLiteral("Line1")};

    void ActualizarLeyenda();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void CmdAceptar_Click();
    bool esperando_ = false;
};

inline vb::FormRef<FrmMsgBox> gFrmMsgBox;

// The clock of the timed wait, in milliseconds, monotonic (a wait across midnight lasts as long as any other).
// Tests install one that moves on without waiting; an empty one puts the real clock back.
using RelojMilisegundos = std::function<int64_t()>;
void SetRelojMensajeTemporal(RelojMilisegundos reloj);
