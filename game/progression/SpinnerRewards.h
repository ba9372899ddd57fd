#pragma once

#include "game/progression/CatalogueTypes.h"

#include <cstdint>
#include <vector>

namespace game {

// The weighted reward tables of the prize wheel and the choice of a hat or character not owned yet. Every
// draw is made on the shared seeded generator.
class SpinnerRewards {
public:
    enum class SpinnerItem : std::int32_t {
        Coin5 = 0,
        Coin10 = 1,
        Coin15 = 2,
        Coin25 = 3,
        Coin50 = 4,
        Coin75 = 5,
        Coin100 = 6,
        Coin150 = 7,
        Coin200 = 8,
        Hat = 9,
        Character = 10,
        SpinAgain = 11,
        Revive = 12,
    };

    // End of a run by its score: below 75, 75 to 199, 200 and more.
    static SpinnerItem GetItemForEndOfRoundSpinTier1();
    static SpinnerItem GetItemForEndOfRoundSpinTier2();
    static SpinnerItem GetItemForEndOfRoundSpinTier3();
    static SpinnerItem GetItemForBuySpin();
    static SpinnerItem GetItemForEarnSpin();

    // Enum positions that can still be won, ascending: not owned, and not locked on start while the
    // unlocking treasure is missing.
    static std::vector<int> RemainingHats();
    static std::vector<int> RemainingCharacters();

    // The given list (or a freshly computed one) is not empty.
    static bool AnyHatsRemaining(const std::vector<int>* cached = nullptr);
    static bool AnyCharactersRemaining(const std::vector<int>* cached = nullptr);

    // A uniformly drawn element of the given (or freshly computed) list; std::out_of_range when it is empty.
    static Hat GetRandomLockedHat(const std::vector<int>* cached = nullptr);
    static PlayableCharacter GetRandomLockedCharacter(const std::vector<int>* cached = nullptr);
};

} // namespace game
