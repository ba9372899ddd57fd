#pragma once

#include "game/framework/SeededRandom.h"

#include <algorithm>
#include <vector>

namespace game {

// a + (b - a) * t with t clamped to [0, 1], in single precision.
constexpr float ClampedLerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A float range interpolated by a fraction.
class RangedValue {
public:
    constexpr RangedValue(float min, float max) : m_min(min), m_max(max) {}
    constexpr RangedValue(int min, int max)
        : m_min(static_cast<float>(min)), m_max(static_cast<float>(max)) {}

    constexpr float min() const { return m_min; }
    constexpr float max() const { return m_max; }
    constexpr float range() const { return m_max - m_min; }
    // min at or below t = 0, max at or above t = 1.
    constexpr float Lerp(float t) const { return ClampedLerp(m_min, m_max, t); }

private:
    float m_min;
    float m_max;
};

// A float range that can also be drawn from.
class RandomRangedValue : public RangedValue {
public:
    using RangedValue::RangedValue;

    // A float from min to max, both included, drawn on the engine's cosmetic random source.
    float floatValue() const;
    // An int from trunc(min) to trunc(max), both included, drawn on the shared generator.
    int intValue() const;
    // An int from trunc(min) to trunc(max) - 1, drawn on the shared generator.
    int intValueExclusive() const;
};

// An inclusive int range.
class RandomRangedInt {
public:
    constexpr RandomRangedInt(int min, int max) : min_(min), max_(max) {}

    constexpr int Min() const { return min_; }
    constexpr int Max() const { return max_; }
    // min to max, both included, on the shared generator.
    int Next() const;
    int Next(SeededRandom& random) const;

private:
    int min_;
    int max_;
};

// A piecewise-linear curve through evenly spaced values.
class RangedValueMany {
public:
    // Throws std::invalid_argument for an empty list: a curve needs at least one value.
    explicit RangedValueMany(std::vector<float> values);
    explicit RangedValueMany(const std::vector<int>& values);

    float Lerp(float t) const;

private:
    std::vector<float> values;
    int groupings;
};

} // namespace game
