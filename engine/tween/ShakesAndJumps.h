#pragma once

#include "engine/tween/Tweener.h"

#include <memory>
#include <vector>

namespace engine::tween {

// An offset on up to three axes, the common currency of shakes and punches.
struct Offset3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Offset3&) const = default;
};

struct ShakeSettings {
    float duration = 1.0f;
    Offset3 strength{1.0f, 1.0f, 0.0f}; // the largest offset on each axis
    int vibrato = 10;                   // moves per second
    float randomness = 90.0f;           // degrees by which each move may turn away from straight back
    bool snapping = false;              // whole units only
    bool fadeOut = true;                // the moves shrink to nothing towards the end
};

struct PunchSettings {
    Offset3 strength{1.0f, 1.0f, 1.0f}; // the first, largest push
    float duration = 1.0f;
    int vibrato = 10;        // swings per second
    float elasticity = 1.0f; // 0: no swing back past the start; 1: swings back as far as it pushed
};

// The points a shake visits, in order; the last one is the origin. Draws come from the given source.
std::vector<Offset3> ShakeWaypoints(const ShakeSettings& settings, ShakeRandom& random);
// The points a punch visits, in order; the last one is the origin.
std::vector<Offset3> PunchWaypoints(const PunchSettings& settings);
// The offset at a fraction of the path from the origin through the waypoints, in equal time steps.
Offset3 SampleWaypoints(const std::vector<Offset3>& points, float fraction);
// The height above the straight line at a fraction of a jump of `jumps` equal hops.
float JumpArc(float fraction, float height, int jumps);

template <class T> T AddOffset(const T& base, const Offset3& o) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(base + o.x);
    } else {
        T v = base;
        v.x += o.x;
        v.y += o.y;
        if constexpr (HasXYZ<T>) {
            v.z += o.z;
        }
        return v;
    }
}

// A shake around the value the target has when the shake starts; it ends exactly there.
template <class T>
Tweener<T> Shake(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const ShakeSettings& settings) {
    auto core = MakeTweener<T>(std::move(getter), std::move(setter), T{}, settings.duration, Ease::Linear);
    auto points = std::make_shared<std::vector<Offset3>>();
    core->prepare = [points, settings](T& start, T& end) {
        *points = ShakeWaypoints(settings, TweenManager::Instance().Random());
        end = start;
    };
    core->curve = [points](const T& start, const T&, float eased) {
        return AddOffset(start, SampleWaypoints(*points, eased));
    };
    return Tweener<T>(core);
}

// A push away from the value the target has when the punch starts, swinging back to it.
template <class T>
Tweener<T> Punch(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(const T&)>> setter, const PunchSettings& settings) {
    auto core = MakeTweener<T>(std::move(getter), std::move(setter), T{}, settings.duration, Ease::Linear);
    auto points = std::make_shared<std::vector<Offset3>>(PunchWaypoints(settings));
    core->prepare = [](T& start, T& end) { end = start; };
    core->curve = [points](const T& start, const T&, float eased) {
        return AddOffset(start, SampleWaypoints(*points, eased));
    };
    return Tweener<T>(core);
}

// Hops from the current value to `end` along the straight line plus `jumps` arcs of `height` on y.
template <HasXY T>
Tweener<T> Jump(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float height,
                int jumps, float duration) {
    auto core = MakeTweener<T>(std::move(getter), std::move(setter), end, duration);
    core->curve = [height, jumps](const T& from, const T& to, float eased) {
        if (eased == 1.0f) {
            return to;
        }
        T v = TweenValue<T>::Lerp(from, to - from, eased);
        v.y += JumpArc(eased, height, jumps);
        return v;
    };
    return Tweener<T>(core);
}

} // namespace engine::tween
