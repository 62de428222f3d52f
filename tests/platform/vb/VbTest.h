#pragma once
// Shared pieces of the runtime tests: regional settings pinned to the Argentine workstation, and a check that a
// call raises a given error number.
#include "platform/vb/Error.h"
#include "platform/vb/Regional.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class VbTest : public ::testing::Test {
protected:
    vb::Regional::Scope regional{vb::Regional::argentina()};
};

// The error number a call raised; 0 when it raised nothing.
template <typename F>
int raisedBy(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}
