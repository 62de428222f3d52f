#pragma once
// The one place where the view designer and the script runner show the timed notice (style as a message box's,
// Espera seconds, 0 = until the operator closes it).
#include <QString>
#include <cstdint>

namespace vistas {

void MensajeTemporal(const QString& Mensaje, int16_t Boton, const QString& Titulo, int16_t Espera);

}  // namespace vistas
