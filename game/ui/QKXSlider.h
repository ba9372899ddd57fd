#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace game {

// A two-layer fill bar: the main fill follows a new value at once, the trailing fill lags behind it when
// the value drops, so the lost part shows for a moment.
class QKXSlider : public engine::Component {
public:
    static constexpr int fill_bottom = 0;
    static constexpr int fill_right = 1;
    static constexpr int fill_top = 2;
    static constexpr int fill_left = 3;

    enum class RadialDirection : std::int32_t { Clockwise = 0, CounterClockwise = 1 };
    enum class LateralDirection : std::int32_t { Vertical = 0, Horizontal = 1 };

    static constexpr float tweenTimeForMain = 0.1f;
    static constexpr float tweenTimeForBacking = 0.3f;
    static constexpr float tweenHangTime = 0.3f;

    // Set on the scene object; any of them may be absent.
    engine::Ref<engine::Image> backing;
    engine::Ref<engine::Image> trailingImage;
    engine::Ref<engine::Image> mainImage;
    int fillOrigin = fill_bottom;
    bool isRadial = false;
    RadialDirection radialFillDirection = RadialDirection::Clockwise;
    LateralDirection lateralFillDirection = LateralDirection::Horizontal;

    void OnEnable() override { SetTypesForImages(); }

    // Makes the trailing and main images filled images of the configured shape.
    void SetTypesForImages();
    void SetMainSliderColor(const engine::Color& front, const engine::Color& back);
    void SetBackingSliderColor(const engine::Color& color);
    // Both fills at once, each clamped to 0..1.
    void SetSliderValue(float main, float backingValue);
    // The main fill moves over 0.1 s; the trailing fill jumps up with it when the bar grows, and otherwise
    // holds for 0.3 s and then follows over 0.3 s.
    void TweenSliderToValue(float normalizedValue);

private:
    void KillFillTweens();

    engine::tween::TweenHandle mainTween_;
    engine::tween::TweenHandle trailingTween_;
};

} // namespace game
