/*
 * Shows a notice that its button or a time limit closes. The caller fills Mensaje, Titulo and
 * Espera before the form loads; Form_Load centres the window and puts the texts on it, and
 * Form_Activate then runs the timed wait. That wait is a loop that keeps handling events, so the
 * box still paints and answers its button, and esperando_ stops a second activation from starting
 * another loop inside the first.
 */
#include "widgets/FrmMsgBox.h"

#include "platform/ui/Globals.h"
#include "platform/vb/StepRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QThread>

namespace {

RelojMilisegundos& relojMensaje() {
    static RelojMilisegundos r;
    return r;
}

int64_t ahora() {
    // An installed clock takes precedence. The real one counts from its first use, so only
    // differences between two readings mean anything.
    if (relojMensaje()) return relojMensaje()();
    static QElapsedTimer desde;
    if (!desde.isValid()) desde.start();
    return desde.elapsed();
}

}  // namespace

void SetRelojMensajeTemporal(RelojMilisegundos r) { relojMensaje() = std::move(r); }

FrmMsgBox::FrmMsgBox() : vb::Form(QStringLiteral("FrmMsgBox")) {
    SetCaption(QStringLiteral("Aviso al operador"));
    SetBorderStyle(vbFixedDialog);
    SetShowInTaskbar(false);
    SetWidth(6720);
    SetHeight(2010);

    LblMensaje.Move(1440, 120, 4935, 1095);
    LblMensaje.SetAlignment(vb::Label::vbCenter);
    LblMensaje.SetCaption(QStringLiteral("Atencion!"));
    // Pictures 0 critical, 1 information, 2 question, 3 exclamation, 4 any other style.
    const QStyle::StandardPixmap dibujos[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_MessageBoxInformation};
    for (int i = 0; i < 5; ++i) {
        vb::Label& imagen = Image1.Add(i, this);
        imagen.Move(120, 240, 1020, 900);
        imagen.SetStretch(true);
        imagen.SetPicture(QApplication::style()->standardIcon(dibujos[i]).pixmap(64, 64));
        // The five pictures lie on the same spot, so just one should be visible at a time; number
        // 4 is the initial one.
        imagen.SetVisible(i == 4);
    }
    CmdAceptar.SetCaption(QStringLiteral("&Aceptar"));
    CmdAceptar.Move(2040, 1440, 3375, 495);
    CmdAceptar.SetDefault(true);
    Line1.SetLine(1320, 1320, 6480, 1320);

    On(CmdAceptar, &vb::Events::Click, &FrmMsgBox::CmdAceptar_Click);
}

// Later changes to Mensaje or Titulo show only after another call to this.
void FrmMsgBox::ActualizarLeyenda() {
    SetCaption(Titulo);
    LblMensaje.SetCaption(Mensaje);
    LblMensaje.Refresh();
}

void FrmMsgBox::Form_Load() {
    Move((vb::Screen::Width() - Width()) / 2, (vb::Screen::Height() - Height()) / 2);
    ActualizarLeyenda();
}

void FrmMsgBox::Form_Activate() {
    // Activated again during the wait (the operator came back from another window): the running wait holds.
    if (Espera <= 0 || esperando_) return;
    // Set before the loop, because DoEvents can deliver a new activation while this one is still
    // running.
    esperando_ = true;
    // Milliseconds in 32 bits: any Espera of the 16-bit variable closes the box in time.
    const int32_t plazo = int32_t(Espera) * 1000;
    const int64_t inicio = ahora();
    try {
        while (ahora() - inicio < plazo) {
            vb::DoEvents();
            // The short sleep keeps the loop from occupying a processor; an installed clock moves
            // by itself and needs none.
            if (!relojMensaje()) QThread::msleep(10);
        }
    } catch (const vb::Error&) {
        // An error ends the wait silently and leaves the box to its button.
        esperando_ = false;
        return;
    } catch (...) {
        // The flag is cleared before the exception travels on; left set, it would make every later
        // activation skip its wait.
        esperando_ = false;
        throw;
    }
    esperando_ = false;
    // When time runs out the form is hidden, not unloaded as the button does.
    Hide();
}

void FrmMsgBox::CmdAceptar_Click() {
    vb::runSteps({[this] { SetCaption(QStringLiteral("ATENCION")); }, [this] { LblMensaje.SetCaption(QString()); },
                  [this] { Unload(); }},
                 vb::ignoreErrors);
}
