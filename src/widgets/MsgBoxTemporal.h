#pragma once
// A notice in the system's own box: modal, with the picture of a message-box style (16 critical, 64 information,
// 32 question, 48 exclamation, any other value a plain notice), closing at its button or, when Espera is above 0,
// by itself Espera seconds after it is shown. Returns when the box has closed.
#include <QString>
#include <cstdint>

void MostrarMensajeTemporal(const QString& Mensaje, int16_t Boton, const QString& Titulo, int16_t Espera);

// The picture (0 to 4) of a message-box style: only the exact icon values count.
int ImagenDeEstilo(int16_t Boton);
