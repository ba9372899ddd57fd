/*
 * Shows the player's star count and, on each update, swells the label's parent and settles it
 * again, with the number changing at the top of the swell.
 */
#include "game/ui/QStarUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerManager.h"

#include <cstdint>
#include <string>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float PopScale = 1.3f;
constexpr float PopTime = 0.15f;

} // namespace

void QStarUI::OnEnable() {
    if (tm) {
        tm->SetText(std::to_string(PlayerManager::Instance().StarCount));
    }
}

void QStarUI::UpdateStarUI(int queueSize) {
    if (!tm) {
        return;
    }
    engine::Transform* parent = tm->transform().parent();
    engine::Transform& popped = parent != nullptr ? *parent : tm->transform();
    // A star landing mid-pop would otherwise leave two tweens driving one scale.
    tw::KillTweensOf(popped);
    // Signed: stars still queued may outnumber the count a debug completion left.
    const std::int64_t shown = static_cast<std::int64_t>(PlayerManager::Instance().StarCount) - queueSize;
    engine::Ref<engine::Text> text = tm;
    engine::Ref<engine::Transform> target = &popped;
    // The number is fixed before the rise, so 12 stars with 2 still queued show 10. Both
    // references are tested again because the display may be gone 0.15 s later.
    tw::DOScale(popped, PopScale, PopTime).SetEase(tw::Ease::OutSine).OnComplete([text, target, shown] {
        if (text) {
            text->SetText(std::to_string(shown));
        }
        if (target) {
            tw::DOScale(*target, 1.0f, PopTime).SetEase(tw::Ease::InSine);
        }
    });
}

} // namespace game
