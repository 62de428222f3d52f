#pragma once
#include "platform/vb/Error.h"

#include <functional>

// The number of the vb::Error the call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}
