#pragma once
// Vehicle IDs. An ID once given is never given again, also after its vehicle and cost centre were deleted: the
// highest ID ever given is kept in a one-row table (made on first use, so databases made before it keep working).
#include <QString>

namespace flota {

// The next vehicle ID: above the kept highest one, every vehicle's and every vehicle cost centre's number; it is
// kept as the new highest. Run it inside the caller's transaction: its first write locks the row until the
// commit, so two workstations never take the same ID, and a rollback gives the number back.
int ProximoIdUnidario();

// Its statement texts.
QString SentenciaCreaUltimoIdUnidario();
QString SentenciaReservaIdUnidario();
QString SentenciaLeeUltimoIdUnidario();
QString SentenciaGuardaUltimoIdUnidario(int id);

}  // namespace flota
