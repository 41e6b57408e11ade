// A property a fuzz target checks: when it does not hold, the input is a finding.
#pragma once

#include <cstdlib>

namespace fuzz {

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace fuzz
