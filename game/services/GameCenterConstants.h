#pragma once

#include <string_view>

namespace game {

// Achievement and leaderboard identifiers.
struct GameCenterConstants {
    static constexpr std::string_view ACH_SURVIVE_DESERT = "ach_surviveddesert";
    static constexpr std::string_view ACH_SURVIVE_FOREST = "ach_survivedstormyforest";
    static constexpr std::string_view ACH_SURVIVE_CAVE = "ach_survivedcave";
    static constexpr std::string_view ACH_FIRST_BUY_SPIN = "ach_firstbuyspin";
    static constexpr std::string_view ACH_FIRST_EARN_SPIN = "ach_firstearnspin";
};

} // namespace game
