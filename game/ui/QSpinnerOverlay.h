#pragma once

#include <cstdint>

namespace game {

enum class SpinnerType : std::int32_t { EndOfRound = 0, Buy = 1, Earn = 2 };

// The prize wheel.
class QSpinnerOverlay {
public:
    static inline bool SeenSpinnerOnDeathThisRound = false;
    static void Launch(SpinnerType type);
};

} // namespace game
