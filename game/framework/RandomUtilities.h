#pragma once

#include "engine/core/Random.h"
#include "game/framework/Zub2RandomUtilities.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The shared-generator helpers on the engine's cosmetic random source instead.
class RandomUtilities {
public:
    // The engine's value in [0, 1] is at most 0.5.
    static bool FiftyFifty();

    // As Zub2RandomUtilities::GetWeightedRandomItem, with r = total times the engine's value (1 included),
    // compared in single precision.
    template <class T> static T GetWeightedRandomItem(const WeightedTable<T>& table) {
        if (table.empty()) {
            return T{};
        }
        const float total = detail::CheckedTotalWeight(table);
        const float draw = total * engine::Random::value();
        float sum = 0.0f;
        for (const auto& entry : table) {
            sum += entry.second;
            if (sum >= draw) {
                return entry.first;
            }
        }
        detail::ThrowWeightedPickMissed(draw);
    }

    // The address followed by "?p=" and two random numbers from [1000000, 8000000), so no cache serves it.
    static std::string URLAntiCacheRandomizer(std::string_view url);
};

} // namespace game
