#pragma once
#include "platform/vb/Error.h"

// Errors the controls raise: the collections' (Buttons, ButtonMenus, the code-search list's rows) and the
// properties'.
namespace vb::err {
constexpr int IndexOutOfBounds = 35600;  // an index past the collection's ends
constexpr int ElementNotFound = 35601;   // a key no element has

[[noreturn]] inline void invalidPropertyValue() {
    vb::raise(380, QStringLiteral("El valor de la propiedad no es válido"));
}
[[noreturn]] inline void invalidPropertyIndex() {
    vb::raise(381, QStringLiteral("Índice de matriz de propiedades no válido"));
}
[[noreturn]] inline void indexOutOfBounds() {
    vb::raise(IndexOutOfBounds, QStringLiteral("Índice fuera de los límites"));
}
}  // namespace vb::err
