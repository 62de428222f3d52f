#pragma once
// The start-up's progress window. The window belongs to the shared widgets, a folder above this one, so the program
// installs here what opens and closes it; until then the start-up shows nothing.
#include <functional>

using CartelDeInicioFn = std::function<void(bool abierto)>;
void SetCartelDeInicio(CartelDeInicioFn cartel);

// Opens (true) or closes (false) the start-up's progress window.
void CartelDeInicio(bool abierto);
