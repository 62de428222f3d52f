#pragma once
// One staging of one voucher as one unit of the database: the write lock taken once at its start (a transaction:
// on the embedded engine BEGIN IMMEDIATE, waiting at most the command time-out), the workstation's rows replaced,
// one commit at its end. A failure of the database inside it (a lock, a full disk, an I/O error, a lost connection,
// a COMMIT that fails) rolls the whole staging back, so the workstation's previous staged set stays whole, and the
// print is refused with one message; a data problem of one row still leaves that row out, inside the unit.
#include "platform/vb/Error.h"

#include <QString>
#include <functional>

// A failure of the database inside a staging. Not a vb::Error: no step handler passes it over as one row's problem.
struct FallaStaging {
    vb::Error error;
};

// Runs `staging` as one unit on gDB()'s connection. True when it was committed. On a database failure the unit is
// rolled back and the operator told through AvisoError under `rutina`, with Retry and Cancel: Retry runs the whole
// staging again, Cancel refuses the print (false). `staging` may be run more than once: it starts from its arguments.
bool EjecutaStaging(const QString& rutina, const std::function<void()>& staging);

// Inside a staging, after a statement or step that failed: raises FallaStaging when the failure is the database's
// (or the unit's transaction is gone), and returns otherwise, so the caller treats it as the row's. Outside a
// staging it does nothing.
void RevisaStaging();
