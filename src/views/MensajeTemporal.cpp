#include "views/MensajeTemporal.h"

#include "platform/ui/Operator.h"

namespace vistas {

void MensajeTemporal(const QString& Mensaje, int16_t Boton, const QString& Titulo, int16_t Espera) {
    // Until the shared timed box is available the notice waits for its button.
    (void)Espera;
    ui::MsgBox(Mensaje, Boton, Titulo);
}

}  // namespace vistas
