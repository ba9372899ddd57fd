#include "game/framework/QGameManager.h"

#include "game/framework/QDebugManager.h"
#include "game/player/QPlayer.h"

namespace game {

bool QGameManager::DoCreep() const {
    if (QDebugManager::Current().DisableCameraCreep || !doCreep) {
        return false;
    }
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive;
}

void QGameManager::ResetLava() {
    const QPlayer* player = QPlayer::Instance.Get();
    LavaY = static_cast<float>((player != nullptr ? player->Y() : 0) - 12);
}

void QGameManager::Start() {
    Instance = this;
    RunTimerActive = false;
}

} // namespace game
