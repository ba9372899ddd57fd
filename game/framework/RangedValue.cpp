#include "game/framework/RangedValue.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/Zub2RandomUtilities.h"

#include <stdexcept>

namespace game {

float RandomRangedValue::floatValue() const {
    return engine::Random::Range(min(), max());
}

int RandomRangedValue::intValue() const {
    return Zub2RandomUtilities::SharedRandom().Next(static_cast<int>(min()), static_cast<int>(max()) + 1);
}

int RandomRangedValue::intValueExclusive() const {
    return Zub2RandomUtilities::SharedRandom().Next(static_cast<int>(min()), static_cast<int>(max()));
}

int RandomRangedInt::Next() const {
    return Next(Zub2RandomUtilities::SharedRandom());
}

int RandomRangedInt::Next(SeededRandom& random) const {
    return random.Next(min_, max_ + 1);
}

namespace {
std::vector<float> ToFloats(const std::vector<int>& values) {
    return {values.begin(), values.end()};
}
} // namespace

RangedValueMany::RangedValueMany(std::vector<float> values_)
    : values(std::move(values_)), groupings(static_cast<int>(values.size()) - 1) {
    if (values.empty()) {
        const char* message = "A ranged curve needs at least one value";
        engine::Log::Error(message);
        throw std::invalid_argument(message);
    }
}

RangedValueMany::RangedValueMany(const std::vector<int>& values_) : RangedValueMany(ToFloats(values_)) {}

float RangedValueMany::Lerp(float t) const {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    const float g = static_cast<float>(groupings);
    const int i = static_cast<int>(g * clamped);
    if (i >= groupings) {
        return values.back();
    }
    const float start = static_cast<float>(i) / g;
    const float end = static_cast<float>(i + 1) / g;
    return ClampedLerp(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i) + 1],
                       (clamped - start) / (end - start));
}

} // namespace game
