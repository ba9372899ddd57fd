#pragma once

#include <cstdint>

namespace game {

// The lifetime counters of the profile, in their saved order; never reset.
struct Stats {
    std::int32_t TotalRows = 0;
    std::int32_t TotalDeathsBySlimeToad = 0;
    std::int32_t TotalDeathsBySlimeBall = 0;
    std::int32_t TotalDeathsByLava = 0;
    std::int32_t TotalDeathBySpinningTurret = 0;
    std::int32_t TotalDeathBy4WayTurret = 0;
    std::int32_t TotalDeathsByIncoming = 0;
    std::int32_t TotalDeathsByMine = 0;
    std::int32_t TotalRuns = 0;
    std::int32_t TotalCoins = 0;
    std::int32_t TotalKeys = 0;
    std::int32_t TotalStars = 0;
    std::int32_t TotalSecretRoomsEntered = 0;
    std::int32_t TotalSlimeToadsKilled = 0;
    std::int32_t TotalSlimeBallsSlidUnder = 0;

    // The seven death counters together.
    std::int32_t TotalDeaths() const;

    bool operator==(const Stats&) const = default;
};

} // namespace game
