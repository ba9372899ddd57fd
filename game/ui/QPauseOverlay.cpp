#include "game/ui/QPauseOverlay.h"

#include "engine/core/GameObject.h"
#include "game/framework/KXTime.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QPortalManager.h"

namespace game {

void QPauseOverlay::Awake() {
    QBaseOverlay::Awake();
    Instance = this;
}

void QPauseOverlay::Pause() {
    const QPlayer* player = QPlayer::Instance.Get();
    if ((player != nullptr && !player->Alive) || QPortalManager::InTransition) {
        return;
    }
    gameObject().SetActive(true);
}

void QPauseOverlay::OnEnable() {
    QBaseOverlay::OnEnable();
    KXTime::DeepPause(this);
    IsPaused = true;
    OnPauseChange.Raise(true);
}

void QPauseOverlay::OnDisable() {
    KXTime::DeepUnPause(this);
    IsPaused = false;
    OnPauseChange.Raise(false);
}

} // namespace game
