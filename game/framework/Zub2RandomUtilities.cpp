#include "game/framework/Zub2RandomUtilities.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace game {

namespace detail {
void ThrowBadWeight(std::size_t index, float weight) {
    const std::string message =
        engine::Format("Weighted pick: entry {0} has weight {1}; weights must be finite and 0 or more", index, weight);
    engine::Log::Error(message);
    throw std::invalid_argument(message);
}

void ThrowWeightTotalTooLarge() {
    const std::string message = "Weighted pick: the weights add up to more than a float can hold";
    engine::Log::Error(message);
    throw std::invalid_argument(message);
}

void ThrowWeightedPickMissed(double draw) {
    const std::string message = engine::Format("Weighted pick: no entry reached the draw {0}", draw);
    engine::Log::Error(message);
    throw std::out_of_range(message);
}
} // namespace detail

SeededRandom& Zub2RandomUtilities::SharedRandom() {
    static SeededRandom shared;
    return shared;
}

bool Zub2RandomUtilities::FiftyFifty() {
    return FiftyFifty(SharedRandom());
}

bool Zub2RandomUtilities::FiftyFifty(SeededRandom& random) {
    return random.NextDouble() <= 0.5;
}

int Zub2RandomUtilities::RandomSign() {
    return RandomSign(SharedRandom());
}

int Zub2RandomUtilities::RandomSign(SeededRandom& random) {
    return random.Next(0, 2) * 2 - 1;
}

ScopedSharedRandom::ScopedSharedRandom(SeededRandom replacement)
    : previous_(std::exchange(Zub2RandomUtilities::SharedRandom(), std::move(replacement))) {}

ScopedSharedRandom::~ScopedSharedRandom() {
    Zub2RandomUtilities::SharedRandom() = std::move(previous_);
}

} // namespace game
