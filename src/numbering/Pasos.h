#pragma once
// The error protocol of the numbering routines: each step runs under the data-access error report, which names
// the routine; the operator's answer runs the failing step again (4), goes on with the next (5) or leaves.
#include "platform/vb/StepRunner.h"

#include <QString>
#include <vector>

// True when every step ran or was passed over; false when the operator left.
bool EjecutaPasos(std::initializer_list<vb::StepRef> pasos, const QString& rutina);
bool EjecutaPasos(const std::vector<vb::Step>& pasos, const QString& rutina);
