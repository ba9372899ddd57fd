#pragma once

#include "game/framework/SeededRandom.h"

#include <cstddef>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

// A table of (item, weight) pairs; a vector so that enumeration order is insertion order, which the pick
// depends on.
template <class T> using WeightedTable = std::vector<std::pair<T, float>>;

namespace detail {
// A negative, infinite or not-a-number weight can leave every running sum below the draw.
[[noreturn]] void ThrowBadWeight(std::size_t index, float weight);
[[noreturn]] void ThrowWeightTotalTooLarge();
[[noreturn]] void ThrowWeightedPickMissed(double draw);

// The table's total weight in single precision, summed in insertion order; a bad weight throws first.
template <class T> float CheckedTotalWeight(const WeightedTable<T>& table) {
    float total = 0.0f;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const float weight = table[i].second;
        if (!(weight >= 0.0f) || !std::isfinite(weight)) {
            ThrowBadWeight(i, weight);
        }
        total += weight;
    }
    if (!std::isfinite(total)) {
        ThrowWeightTotalTooLarge();
    }
    return total;
}
} // namespace detail

// Owner of the one seeded generator that shapes worlds and runs.
class Zub2RandomUtilities {
public:
    // The shared generator; the world view replaces it (by assignment) with a freshly seeded one at the
    // start of every world. Created on first use, seeded from the clock.
    static SeededRandom& SharedRandom();

    // One draw: true when NextDouble() is at most 0.5.
    static bool FiftyFifty();
    static bool FiftyFifty(SeededRandom& random);
    // One draw: -1 or +1.
    static int RandomSign();
    static int RandomSign(SeededRandom& random);

    // One draw (none for an empty table, which yields T's default): the first entry, in table order, whose
    // single-precision running sum of weights reaches total times the draw.
    template <class T> static T GetWeightedRandomItem(const WeightedTable<T>& table) {
        return GetWeightedRandomItem(table, SharedRandom());
    }

    template <class T> static T GetWeightedRandomItem(const WeightedTable<T>& table, SeededRandom& random) {
        if (table.empty()) {
            return T{};
        }
        const float total = detail::CheckedTotalWeight(table);
        const double draw = static_cast<double>(total) * random.NextDouble();
        float sum = 0.0f;
        for (const auto& entry : table) {
            sum += entry.second;
            if (static_cast<double>(sum) >= draw) {
                return entry.first;
            }
        }
        detail::ThrowWeightedPickMissed(draw);
    }
};

// Puts a generator in place of the shared one for its lifetime and restores the previous one after; for
// tests and tools.
class ScopedSharedRandom {
public:
    explicit ScopedSharedRandom(SeededRandom replacement);
    ~ScopedSharedRandom();
    ScopedSharedRandom(const ScopedSharedRandom&) = delete;
    ScopedSharedRandom& operator=(const ScopedSharedRandom&) = delete;

private:
    SeededRandom previous_;
};

} // namespace game
