/*
 * Drives two filled images as one bar whose trailing layer shows what was just lost. Enabling the
 * component gives both images their fill shape; after that, values come in through SetSliderValue
 * at once or TweenSliderToValue over time. Both first stop the tweens held in the two handles, so
 * the latest value wins.
 */
#include "game/ui/QKXSlider.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

namespace tw = engine::tween;

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void QKXSlider::SetTypesForImages() {
    for (engine::Image* image : {trailingImage.Get(), mainImage.Get()}) {
        if (image == nullptr) {
            continue;
        }
        image->SetType(engine::ImageType::Filled);
        image->SetFillOrigin(fillOrigin);
        if (isRadial) {
            image->SetFillMethod(engine::FillMethod::Radial360);
            // Direction matters only for a radial bar; a straight one gets its direction from the
            // fill method and origin.
            image->SetFillClockwise(radialFillDirection == RadialDirection::Clockwise);
        } else {
            image->SetFillMethod(lateralFillDirection == LateralDirection::Horizontal ? engine::FillMethod::Horizontal
                                                                                      : engine::FillMethod::Vertical);
        }
    }
}

void QKXSlider::SetMainSliderColor(const engine::Color& front, const engine::Color& back) {
    if (mainImage) {
        mainImage->SetColor(front);
    }
    if (trailingImage) {
        trailingImage->SetColor(back);
    }
}

void QKXSlider::SetBackingSliderColor(const engine::Color& color) {
    if (backing) {
        backing->SetColor(color);
    }
}

void QKXSlider::SetSliderValue(float main, float backingValue) {
    KillFillTweens();
    if (mainImage) {
        mainImage->SetFillAmount(Clamp01(main));
    }
    if (trailingImage) {
        trailingImage->SetFillAmount(Clamp01(backingValue));
    }
}

void QKXSlider::TweenSliderToValue(float normalizedValue) {
    // A new value overrides the one still on its way, so two tweens never pull one fill.
    KillFillTweens();
    const float value = Clamp01(normalizedValue);
    // Compared with the trailing fill as it is now, not with the main fill. If a drop has left
    // main at 0.3 and trailing at 0.8, a new value of 0.5 does not count as growth, and trailing
    // goes down to 0.5 after its pause.
    const bool grows = trailingImage && trailingImage->fillAmount() < value;
    if (mainImage) {
        auto main = tw::DOFillAmount(*mainImage, value, tweenTimeForMain).SetEase(tw::Ease::Linear);
        if (grows) {
            const engine::Ref<engine::Image> trailing = trailingImage;
            // The jump waits for the main tween to end: with trailing at 0.4 and a value of 0.7,
            // main takes 0.1 s to reach 0.7 and then trailing is set to match.
            main.OnComplete([trailing, value] {
                if (trailing) {
                    trailing->SetFillAmount(value);
                }
            });
        }
        mainTween_ = main;
    } else if (grows) {
        // With no main fill to wait for, the trailing fill jumps right away.
        trailingImage->SetFillAmount(value);
    }
    if (trailingImage && !grows) {
        trailingTween_ = tw::DOFillAmount(*trailingImage, value, tweenTimeForBacking)
                             .SetEase(tw::Ease::Linear)
                             .SetDelay(tweenHangTime);
    }
}

void QKXSlider::KillFillTweens() {
    mainTween_.Kill();
    trailingTween_.Kill();
    mainTween_ = {};
    trailingTween_ = {};
}

} // namespace game
