#pragma once
// The stager's rule for its steps: a step that fails on its own data is passed over, staging goes on, and the skip
// is written to the error log. A failure of the database is no step's: it ends the staging (FallaStaging), which is
// then rolled back whole. Shared by the frame and every section.
#include "platform/vb/Error.h"
#include "printing/UnidadStaging.h"

#include <QString>

// Writes the skip of a step to the error log.
void OmitePaso(const QString& paso, const QString& detalle);

// Runs a step; a vb::Error of the step's data skips it (logged). False when it was skipped.
template <typename F>
bool Paso(const QString& nombre, F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        RevisaStaging();
        OmitePaso(nombre, e.description);
        return false;
    }
    return true;
}
