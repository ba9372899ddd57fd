#pragma once

#include <cstdint>

namespace engine {

// The device's clocks, for what lies outside the frame's time: file names, seeds and measuring work.
class SystemClock {
public:
    // Whole seconds since the Unix epoch, by the wall clock.
    static std::int64_t UnixSeconds();
    // Seconds on a clock that never goes back, for how long something took.
    static double SteadySeconds();
    // A reading that differs from call to call and from run to run, for a seed no one chose.
    static std::int64_t Ticks();
};

} // namespace engine
