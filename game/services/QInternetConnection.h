#pragma once

#include "engine/core/Routine.h"

#include <functional>

namespace game {

// The check made before a revive offer, an earned spin and at boot.
class QInternetConnection {
public:
    // A well-known public name server.
    static constexpr const char* pingAddress = "8.8.8.8";
    // The ping's time-out, in engine time.
    static constexpr float waitingTime = 1.0f;
    // A carrier data network counts as reachable, like a local one.
    static constexpr bool allowCarrierDataNetwork = true;

    // A routine for the caller to start, one step a frame: false in its first step without a network; else
    // true once its ping answers with a measured time of 0 or more, false for a failed ping or when 1 s of
    // engine time (frozen in a deep pause) passes first. Each check has its own ping, so checks may overlap;
    // each calls back exactly once.
    static engine::Routine IsInternetAvailable(std::function<void(bool)> callback);
};

} // namespace game
