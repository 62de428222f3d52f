#pragma once
// The text helpers of the task rows: a duration in minutes as the printed time, and the accent escapes of an RTF
// description turned back into letters.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// Duracion in minutes (any value that reads as a number). With the configured SeparadorHora "." the result is
// decimal hours with a point (".50"); otherwise hours and minutes with the separator (":" when blank or when
// ForzarDosPuntos), the minutes first rounded half to even. HorasEnteras and MinutosResto are set only in the
// hours-and-minutes form. A Duracion that is no number raises 13.
QString FormatoDuracion(const vb::Variant& Duracion, int32_t& HorasEnteras, int32_t& MinutosResto,
                        bool ForzarDosPuntos);
QString FormatoDuracion(const vb::Variant& Duracion, bool ForzarDosPuntos = false);

// \e1 \e9 \ed \f3 become á é í ó (any case of the digits), then every ú or Ú becomes u. Texto is changed in place.
QString CorrigeAcentosRTF(QString& Texto);
