#include "game/progression/Stats.h"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t Stats::TotalDeaths() const {
    // Summed wide: counters of a stored profile can be large enough for a 32-bit sum to overflow.
    const std::int64_t sum = std::int64_t{TotalDeathsBySlimeBall} + TotalDeathsByLava +
                             TotalDeathsBySlimeToad + TotalDeathBySpinningTurret + TotalDeathBy4WayTurret +
                             TotalDeathsByIncoming + TotalDeathsByMine;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace game
