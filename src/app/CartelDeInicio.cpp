/*
 * Holds one replaceable callback behind the start-up window; calls do nothing until one is
 * installed.
 */
#include "app/CartelDeInicio.h"

namespace {
CartelDeInicioFn& instalado() {
    static CartelDeInicioFn cartel;
    return cartel;
}
}  // namespace

void SetCartelDeInicio(CartelDeInicioFn cartel) { instalado() = std::move(cartel); }

void CartelDeInicio(bool abierto) {
    if (instalado()) instalado()(abierto);
}
