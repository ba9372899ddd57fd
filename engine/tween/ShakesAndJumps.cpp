#include "engine/tween/ShakesAndJumps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

int MoveCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

float Snap(float v, bool snapping) {
    return snapping ? std::round(v) : v;
}

} // namespace

std::vector<Offset3> ShakeWaypoints(const ShakeSettings& s, ShakeRandom& random) {
    const int n = MoveCount(s.vibrato, s.duration);
    std::vector<Offset3> points(static_cast<std::size_t>(n));
    const bool planar = s.strength.x != 0.0f && s.strength.y != 0.0f;
    // A planar shake turns about 180 degrees per move; a shake along one axis flips side per move and
    // loses some reach by the random turn.
    float angle = random.Range(0.0f, 360.0f);
    const float side = random.Next01() < 0.5f ? 1.0f : -1.0f;
    for (int i = 0; i < n - 1; ++i) {
        const float decay = s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        const float turn = random.Range(-s.randomness, s.randomness);
        const float sign = i % 2 == 0 ? side : -side;
        Offset3& p = points[static_cast<std::size_t>(i)];
        if (planar) {
            if (i > 0) {
                angle += 180.0f + turn;
            }
            p.x = std::cos(angle * DegreesToRadians) * s.strength.x * decay;
            p.y = std::sin(angle * DegreesToRadians) * s.strength.y * decay;
        } else {
            const float reach = sign * std::cos(turn * DegreesToRadians) * decay;
            p.x = s.strength.x * reach;
            p.y = s.strength.y * reach;
        }
        p.z = s.strength.z * sign * std::cos(turn * DegreesToRadians) * decay;
        p = {Snap(p.x, s.snapping), Snap(p.y, s.snapping), Snap(p.z, s.snapping)};
    }
    return points;
}

std::vector<Offset3> PunchWaypoints(const PunchSettings& s) {
    const int n = MoveCount(s.vibrato, s.duration);
    const float elasticity = std::clamp(s.elasticity, 0.0f, 1.0f);
    std::vector<Offset3> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n - 1; ++i) {
        const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        const float k = (i % 2 == 0 ? 1.0f : -elasticity) * decay;
        points[static_cast<std::size_t>(i)] = {s.strength.x * k, s.strength.y * k, s.strength.z * k};
    }
    return points;
}

Offset3 SampleWaypoints(const std::vector<Offset3>& points, float fraction) {
    if (points.empty() || fraction <= 0.0f) {
        return {};
    }
    if (fraction >= 1.0f) {
        return points.back();
    }
    const float at = fraction * static_cast<float>(points.size());
    const std::size_t i = std::min(static_cast<std::size_t>(at), points.size() - 1);
    const float t = at - static_cast<float>(i);
    const Offset3 from = i == 0 ? Offset3{} : points[i - 1];
    const Offset3& to = points[i];
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

float JumpArc(float fraction, float height, int jumps) {
    if (fraction <= 0.0f || fraction >= 1.0f) {
        return 0.0f;
    }
    const float phase = fraction * static_cast<float>(std::max(jumps, 1));
    const float p = phase - std::floor(phase);
    return height * 4.0f * p * (1.0f - p);
}

} // namespace engine::tween
