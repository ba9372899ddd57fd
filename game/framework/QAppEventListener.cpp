#include "game/framework/QAppEventListener.h"

#include "engine/core/Time.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QPortalManager.h"
#include "game/services/AdProvider.h"
#include "game/ui/QPauseOverlay.h"

namespace game {

void QAppEventListener::OnApplicationPause(bool lostFocus) {
    if (!lostFocus || engine::Time::timeScale() == 0.0f) {
        return;
    }
    QPauseOverlay* pause = QPauseOverlay::Instance.Get();
    if (pause == nullptr || AdProvider::isPlaying || QPauseOverlay::IsPaused) {
        return;
    }
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || player->TransitioningToNewEnv || QPortalManager::InTransition) {
        return;
    }
    pause->Pause();
}

} // namespace game
