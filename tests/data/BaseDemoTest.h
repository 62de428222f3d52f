#pragma once
// The data tests' fixture is the shared one of tests/support.
#include "FormTest.h"
