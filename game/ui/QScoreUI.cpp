/*
 * Shows the run's height as its score and gives the number a pop each time it changes. Start
 * subscribes to the height event and OnDestroy unsubscribes. In between, each change goes through
 * Pop, which swells the text, swaps the number at the peak and shrinks it back.
 */
#include "game/ui/QScoreUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"

#include <string>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float PopScale = 1.1f;
constexpr float PopTime = 0.15f;
constexpr float ElevatorPopTime = 0.05f;
constexpr float FirstSlideTime = 0.6f;

} // namespace

void QScoreUI::Start() {
    if (tm) {
        // Taken before anything moves the text, because the first-score slide needs it as its
        // destination.
        restingY = tm->rectTransform().anchoredPosition().y;
        tm->SetText(PlayerManager::Instance().HasFinishedTutorial ? std::to_string(PlayerManager::TotalHeight())
                                                                  : std::string());
    }
    PlayerManager::OnHeightChange.Add(this, &QScoreUI::onHeightChange);
}

void QScoreUI::OnDestroy() {
    PlayerManager::OnHeightChange.Remove(this, &QScoreUI::onHeightChange);
}

void QScoreUI::onHeightChange(std::uint32_t height) {
    if (!PlayerManager::Instance().HasFinishedTutorial || !tm) {
        return;
    }
    // Text is still empty here only if the tutorial was unfinished at Start and has ended since.
    if (!tm->text().empty()) {
        Pop(height);
        return;
    }
    // The first score shown comes in from the mirror of its place.
    engine::RectTransform& rect = tm->rectTransform();
    // With a resting height of -80, for example, the text starts at +80 and slides down to -80.
    rect.SetAnchoredPosition({rect.anchoredPosition().x, -rect.anchoredPosition().y});
    Pop(height);
    tw::DOAnchorPosY(rect, restingY, FirstSlideTime).SetEase(tw::Ease::OutBack);
}

// The pops target the text, so a new pop stops only the pops and never the first score's slide.
void QScoreUI::Pop(std::uint32_t value) {
    const QPlayer* player = QPlayer::Instance.Get();
    // This is the time of each half, so a pop lasts 0.3 seconds, or 0.1 in an elevator.
    const float time = player != nullptr && player->InElevator ? ElevatorPopTime : PopTime;
    tw::KillTweensOf(*tm);
    engine::Ref<engine::Text> text = tm;
    tw::DOScale(tm->transform(), PopScale, time)
        .SetEase(tw::Ease::InQuad)
        .SetTarget(*tm)
        .OnComplete([text, value, time] {
            if (!text) {
                return;
            }
            text->SetText(std::to_string(value));
            tw::DOScale(text->transform(), 1.0f, time).SetEase(tw::Ease::OutQuad).SetTarget(*text);
        });
}

} // namespace game
