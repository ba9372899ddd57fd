/*
 * Holds the fixed texts that identify achievements and a leaderboard, so that callers share one
 * spelling.
 */
#pragma once

#include <string_view>

namespace game {

// Achievement and leaderboard identifiers.
struct GameCenterConstants {
    // A text cannot be worked out from its constant's name: some end in "_zub2" and others do not,
    // and ACH_SURVIVE_FOREST stands for "ach_survivedstormyforest". Copy them exactly, because a
    // changed letter makes a different identifier. The views point at string literals, so they can
    // be kept for as long as the program runs.
    static constexpr std::string_view ACH_FIRST_BUY_SPIN = "ach_firstbuyspin";
    static constexpr std::string_view ACH_FIRST_EARN_SPIN = "ach_firstearnspin";
    static constexpr std::string_view ACH_SURVIVE_DESERT = "ach_surviveddesert";
    static constexpr std::string_view ACH_SURVIVE_FOREST = "ach_survivedstormyforest";
    static constexpr std::string_view ACH_SURVIVE_CAVE = "ach_survivedcave";
    static constexpr std::string_view ACH_1_CHAR_UNLOCKED = "ach_1charunlocked_zub2";
    static constexpr std::string_view ACH_1_HAT_UNLOCKED = "ach_1hatunlocked";
    static constexpr std::string_view ACH_1_CRITTER_FOUND = "ach_1critterfound";
    static constexpr std::string_view ACH_ALL_CHARS_UNLOCKED = "ach_allcharsunlocked_zub2";
    static constexpr std::string_view ACH_ALL_HATS_UNLOCKED = "ach_allhatsunlocked";
    static constexpr std::string_view ACH_ALL_CRITTERS_FOUND = "ach_allcrittersfound";
    static constexpr std::string_view ACH_EVERYTHING_UNLOCKED = "ach_everythingunlocked_zub2";
    static constexpr std::string_view ACH_1_GOAL = "ach_1goal";
    static constexpr std::string_view ACH_ALL_GOALS = "ach_allgoals";
    static constexpr std::string_view LB_HIGH_SCORES = "lb_highscores_zub2";
};

} // namespace game
