#pragma once
// Shared pieces of the runtime tests: regional settings pinned to the Argentine workstation, and errorOf, the number of
// the error a call raises.
#include "platform/vb/Error.h"
#include "platform/vb/Regional.h"
#include "Raised.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text, not as code units.
#include "QStringGtest.h"

class VbTest : public ::testing::Test {
protected:
    vb::Regional::Scope regional{vb::Regional::argentina()};
};

