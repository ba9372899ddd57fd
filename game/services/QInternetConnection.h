#pragma once

#include "engine/core/Routine.h"

#include <functional>

namespace game {

// The check made before a revive offer, an earned spin and at boot.
class QInternetConnection {
public:
    // The address pinged.
    static constexpr const char* PingAddress = "8.8.8.8";

    // A routine for the caller to start: false at once without a network; else true when one ping answers
    // within 1 s of real time, false when the second passes first.
    static engine::Routine IsInternetAvailable(std::function<void(bool)> callback);
};

} // namespace game
