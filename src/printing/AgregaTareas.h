#pragma once
// The task rows of a staged voucher: one 'TA' row per planned task (and one more with its rich-text description),
// or, for the sheet of a task that has no planned rows, one per diary entry of that task.
#include "printing/GeneraAuxiliarComprobantes.h"

void AgregaTareas(ComprobanteEnStaging& c);
