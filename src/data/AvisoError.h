#pragma once
// The common error report: an Abort/Retry/Ignore box and a line in QMERR.LOG of the temporary folder.
#include "platform/vb/Error.h"

#include <QString>
#include <cstdint>

// The operator's answer (4 retry, 5 go on, anything else leave); 0 when no error is pending. An empty rutina is
// taken as not given.
int16_t AvisoError(const vb::Error& ErrObj, int botones = 18, const QString& rutina = {});

// Makes AvisoError the report of errors that leave a form's event handler (the program does it at start-up).
void InstalaAvisoErrorEnFormularios();
