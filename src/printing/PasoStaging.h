#pragma once
// The stager's rule for its steps: a step that fails is passed over, staging goes on, and the skip is written to
// the error log. Shared by the frame and every section.
#include "platform/vb/Error.h"

#include <QString>

// Writes the skip of a step to the error log.
void OmitePaso(const QString& paso, const QString& detalle);

// Runs a step; a vb::Error skips it (logged). False when it was skipped.
template <typename F>
bool Paso(const QString& nombre, F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        OmitePaso(nombre, e.description);
        return false;
    }
    return true;
}

// Runs one action statement through the shared data-access object; an error the connection reports raises it, so
// the step that ran it is skipped.
void EjecutaSentencia(const QString& sql);
