#include "game/runtime/QHighScoreMarker.h"

#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"

namespace game {

void QHighScoreMarker::SetVisualStateBasedOnHeight(bool fromMotion) {
    const QHighScoreMarker* marker = Instance.Get();
    if (marker == nullptr || !fromMotion || TriggeredHighscoreThisRun) {
        return;
    }
    if (PlayerManager::Instance().BestScore == 0 || !marker->showing_ ||
        EnvironmentManager::Environment == Environment::Secret) {
        return;
    }
    if (std::uint64_t{PlayerManager::TotalHeight()} >= std::uint64_t{PlayerManager::BestScoreAtStart} + 1) {
        // The "Popup/HighScore" slam and its sting come with the banner's own look.
        TriggeredHighscoreThisRun = true;
    }
}

void QHighScoreMarker::PauseScrolling(bool pause) {
    if (QHighScoreMarker* marker = Instance.Get()) {
        marker->scrollingPaused_ = pause;
    }
}

} // namespace game
