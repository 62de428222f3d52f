/*
 * Takes one shared message form through its whole life in five guarded steps: texts and delay,
 * load, picture, modal show, release. Errors are ignored step by step, so the release is still
 * reached when an earlier step fails.
 */
#include "widgets/MsgBoxTemporal.h"

#include "platform/ui/Operator.h"
#include "platform/vb/StepRunner.h"
#include "widgets/FrmMsgBox.h"

int ImagenDeEstilo(int16_t Boton) {
    switch (Boton) {
    case ui::vbCritical: return 0;
    case ui::vbInformation: return 1;
    case ui::vbQuestion: return 2;
    case ui::vbExclamation: return 3;
    default: return 4;
    }
}

void MostrarMensajeTemporal(const QString& Mensaje, int16_t Boton, const QString& Titulo, int16_t Espera) {
    vb::runSteps(
        {
            [&] {
                gFrmMsgBox->Mensaje = Mensaje;
                gFrmMsgBox->Titulo = Titulo;
                gFrmMsgBox->Espera = Espera;
            },
            [&] { gFrmMsgBox.Load(); },
            [&] {
                // All pictures go off first, so only the chosen one remains.
                for (vb::Label& imagen : gFrmMsgBox->Image1) imagen.SetVisible(false);
                gFrmMsgBox->Image1(ImagenDeEstilo(Boton)).SetVisible(true);
            },
            [&] { gFrmMsgBox->Show(vb::vbModal); },
            [&] { gFrmMsgBox.Release(); },
        },
        vb::ignoreErrors);
}
