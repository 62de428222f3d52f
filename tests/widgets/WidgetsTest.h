#pragma once
// Fixture of the shared widgets' tests: every process-wide object put back before and after (ProcessTest), and the
// timed box's real clock back in force.
#include "FormTest.h"
#include "widgets/FrmMsgBox.h"

using WidgetsTest = ProcessTest;
