#include "engine/core/Curve.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        AddKey(key.time, key.value);
    }
}

Curve Curve::Linear(float from, float to) {
    return Curve{{0, from}, {1, to}};
}

void Curve::AddKey(float time, float value) {
    if (std::isnan(time) || std::isnan(value)) {
        Log::Warning(Format("A curve key ({0}, {1}) is not a number; left out", time, value));
        return;
    }
    // After any key of the same time, so a step can be written as two keys at one time.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
    keys_.insert(at, {time, value});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0;
    }
    if (std::isnan(time)) {
        time = 0;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

} // namespace engine
