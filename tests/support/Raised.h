#pragma once
// The number of the vb::Error a call raises; 0 when it raises none.
#include "platform/vb/Error.h"

template <typename F>
int errorOf(F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}
