#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Lifetime counters stop at their largest value rather than wrap.
inline void CountOne(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) {
        ++counter;
    }
}

} // namespace game
