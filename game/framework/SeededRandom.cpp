#include "game/framework/SeededRandom.h"

#include "engine/core/Format.h"
#include "engine/platform/SystemClock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

double MersenneDoubleSource::NextUnit() {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
}

ScriptedDoubleSource::ScriptedDoubleSource(std::vector<double> values) : values_(std::move(values)) {
    for (const double value : values_) {
        if (!(value >= 0.0 && value < 1.0)) {
            throw std::invalid_argument(engine::Format("Scripted draw {0} is outside [0, 1)", value));
        }
    }
}

double ScriptedDoubleSource::NextUnit() {
    if (next_ >= values_.size()) {
        throw std::logic_error(
            engine::Format("Scripted random source ran out after {0} draws", values_.size()));
    }
    return values_[next_++];
}

namespace {
std::int64_t ClockSeed() {
    return engine::SystemClock::Ticks();
}
} // namespace

SeededRandom::SeededRandom() : SeededRandom(ClockSeed()) {}

SeededRandom::SeededRandom(std::int64_t seed)
    : source_(std::make_unique<MersenneDoubleSource>(static_cast<std::uint64_t>(seed))) {}

SeededRandom::SeededRandom(std::unique_ptr<RandomDoubleSource> source) : source_(std::move(source)) {
    if (!source_) {
        throw std::invalid_argument("A seeded generator needs a source of doubles");
    }
}

SeededRandom SeededRandom::Scripted(std::vector<double> values) {
    return SeededRandom(std::make_unique<ScriptedDoubleSource>(std::move(values)));
}

double SeededRandom::Draw() {
    ++draws_;
    return source_->NextUnit();
}

int SeededRandom::Next() {
    return static_cast<int>(Draw() * 2147483647.0);
}

int SeededRandom::Next(int max) {
    if (max < 0) {
        throw std::invalid_argument(engine::Format("Next(max) needs a non-negative max, got {0}", max));
    }
    return static_cast<int>(Draw() * static_cast<double>(max));
}

int SeededRandom::Next(int min, int max) {
    if (max < min) {
        throw std::invalid_argument(
            engine::Format("Next(min, max) needs min <= max, got {0}, {1}", min, max));
    }
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range <= 1) {
        return min;
    }
    return static_cast<int>(min + static_cast<std::int64_t>(Draw() * static_cast<double>(range)));
}

double SeededRandom::NextDouble() {
    return Draw();
}

} // namespace game
