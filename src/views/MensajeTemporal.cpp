/*
 * Forwards a message, its button code, title and wait unchanged to MostrarMensajeTemporal.
 */
#include "views/MensajeTemporal.h"

#include "widgets/MsgBoxTemporal.h"

namespace vistas {

void MensajeTemporal(const QString& Mensaje, int16_t Boton, const QString& Titulo, int16_t Espera) {
    MostrarMensajeTemporal(Mensaje, Boton, Titulo, Espera);
}

}  // namespace vistas
