#pragma once
// The timed notice of the designer and the script runner, answered as the operator does: one place for the tests.
#include "platform/ui/ScriptedOperator.h"

#include <QString>

// The next notice must hold `texto`; the operator closes it.
inline void EsperaAviso(ui::ScriptedOperator& op, const QString& texto) { op.answer(ui::vbOK, texto); }
