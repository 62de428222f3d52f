#pragma once
// A long statement on the embedded engine that keeps its window alive: while a function is set, every embedded
// connection calls it every few thousand steps of a running statement; its answer true interrupts the statement,
// which then fails with SQL state HY008 ("Operación cancelada."). While it runs, its own connection refuses any
// statement (HY010); what it throws is thrown by the call that ran the statement, once SQLite has returned. An
// empty function clears it. The server engines never call it.
#include <functional>

namespace ado {

void SetProgresoLectura(std::function<bool()> paso);

}  // namespace ado
