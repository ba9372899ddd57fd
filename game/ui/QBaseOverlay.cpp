#include "game/ui/QBaseOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/QEmptySceneGarbageCollector.h"

namespace game {

namespace tw = engine::tween;

namespace {

engine::Color Clear(const engine::Color& color) {
    return {color.r, color.g, color.b, 0};
}

} // namespace

void QBaseOverlay::Awake() {
    QBaseUI::Awake();
    if (bg) {
        bgColor = bg->color();
    }
    if (container) {
        localScale = container->localScale();
    }
    const auto* canvas = GetComponent<engine::Canvas>();
    if (canvas != nullptr && canvas->worldCamera() == nullptr) {
        assignUICamera(*this, screenSpaceOverlay);
    }
    allowedToClick = true;
}

void QBaseOverlay::Update() {
    if (!canCallEscape || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    canCallEscape = false;
    onEscape();
}

tw::Tween QBaseOverlay::Timer(float seconds) {
    return tw::Sequence::Create().AppendInterval(seconds).SetTarget(*this).SetIgnoreTimeScale(true);
}

tw::Tween QBaseOverlay::animateInScale() {
    if (bg) {
        bg->SetColor(Clear(bgColor));
        tw::DOColor(*bg, bgColor, tweenTime).SetIgnoreTimeScale(true);
    }
    if (!container) {
        return Timer(tweenTime);
    }
    container->SetLocalScale(engine::Vector3{0, 0, 0});
    return tw::DOScale(*container, localScale, tweenTime).SetEase(tw::Ease::OutBack).SetIgnoreTimeScale(true);
}

tw::Tween QBaseOverlay::animateOutScale() {
    constexpr float BackgroundDelay = 0.1f;
    if (container) {
        tw::DOScale(*container, 0.0f, tweenTime).SetEase(tw::Ease::InBack).SetIgnoreTimeScale(true);
    }
    if (!bg) {
        return Timer(tweenTime + BackgroundDelay);
    }
    return tw::DOColor(*bg, Clear(bgColor), tweenTime)
        .SetEase(tw::Ease::Linear)
        .SetDelay(BackgroundDelay)
        .SetIgnoreTimeScale(true);
}

void QBaseOverlay::animateOutScaleInstant() {
    if (container) {
        container->SetLocalScale(engine::Vector3{0, 0, 0});
    }
    if (bg) {
        bg->SetColor(Clear(bgColor));
    }
}

void QBaseOverlay::GoToTitle() {
    goToScene("Title", true);
}

void QBaseOverlay::GoToGameplay() {
    goToScene("Gameplay", true);
}

void QBaseOverlay::GoToHub() {
    goToScene("Hub", true);
}

void QBaseOverlay::GoToCredits() {
    goToScene("Credits", true);
}

void QBaseOverlay::goToScene(const std::string& scene, bool showLoadingText, std::function<void()> onFadedOut) {
    if (!allowedToClick) {
        return;
    }
    // Not set again: the scene is about to be left.
    allowedToClick = false;
    QEmptySceneGarbageCollector::GoToScene(scene, fadeToSceneTime, showLoadingText, std::move(onFadedOut));
}

} // namespace game
