#pragma once
// A long statement on the embedded engine that keeps its window alive: while a function is set, every embedded
// connection calls it every few thousand steps of a running statement; its answer true interrupts the statement,
// which then fails. An empty function clears it. The server engines never call it.
#include <functional>

namespace ado {

void SetProgresoLectura(std::function<bool()> paso);

}  // namespace ado
