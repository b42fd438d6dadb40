// The error number a call raises, for tests of the checked rules.
#pragma once

#include <functional>

#include "base/Errors.h"

namespace orvel::test {

// The number of the OrvelError f raises; 0 when it returns normally.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OrvelError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace orvel::test
