#pragma once

#include <string_view>

namespace engine::tween {

// The easing curves the game names. Every curve maps 0 to 0 and 1 to 1; the back and elastic curves
// overshoot in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InQuart,
    OutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
    OutExpo,
};

// What a tweener eases with unless told otherwise.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased fraction for a time fraction t in [0, 1]; t outside is clamped.
float Evaluate(Ease ease, float t);

std::string_view ToString(Ease ease);

} // namespace engine::tween
