/*
 * Keeps one icon in step with PlayerManager::Key. Start sets the first state without animation and
 * subscribes; each change event then stops the running tweens and plays the grow or the shrink.
 * OnDestroy must undo the subscription, as the event belongs to PlayerManager.
 */
#include "game/ui/QKeyUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "game/progression/PlayerManager.h"

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float Time = 0.3f;
constexpr float GrowFrom = 1.5f;

void SetAlpha(engine::Image& image, float alpha) {
    engine::Color color = image.color();
    color.a = alpha;
    image.SetColor(color);
}

} // namespace

void QKeyUI::Start() {
    if (image && !PlayerManager::Key) {
        SetAlpha(*image, 0);
    }
    PlayerManager::OnKeyChange.Add(this, &QKeyUI::onKeyChange);
}

void QKeyUI::OnDestroy() {
    PlayerManager::OnKeyChange.Remove(this, &QKeyUI::onKeyChange);
}

// The state is read from the run, not from the event's value.
void QKeyUI::onKeyChange(std::int32_t) {
    if (!image) {
        return;
    }
    engine::Transform& icon = image->transform();
    // A shrink still running would hide a key picked up meanwhile.
    tw::KillTweensOf(icon);
    // The fade targets the image and the scaling its transform, so each needs its own kill.
    tw::KillTweensOf(*image);
    if (PlayerManager::Key) {
        tw::DOScale(icon, engine::Vector3{1, 1, 1}, Time)
            .From(engine::Vector3{GrowFrom, GrowFrom, GrowFrom})
            .SetEase(tw::Ease::InQuad);
        tw::DOFade(*image, 1, Time);
        return;
    }
    engine::Ref<engine::Image> target = image;
    tw::DOScale(icon, 0.0f, Time).SetEase(tw::Ease::InBack).OnComplete([target] {
        if (target) {
            // The icon rests at full size and zero alpha, the same hidden state Start sets up, so
            // the next pickup fades in from nothing.
            target->transform().SetLocalScale(engine::Vector3{1, 1, 1});
            SetAlpha(*target, 0);
        }
    });
}

} // namespace game
