#pragma once
// Helpers shared by the report object's tests.
#include "platform/vb/Error.h"

#include <QString>
#include <functional>

namespace report::testing {

inline const QString kFixtures = QStringLiteral(REPORT_FIXTURES);

// The error a call raises; number 0 when it raises none.
inline vb::Error errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e;
    }
    return {};
}

}  // namespace report::testing
