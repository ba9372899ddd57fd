#include "game/framework/QGameManager.h"

#include "engine/render/Camera.h"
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

bool QGameManager::IsLavaShowing() const {
    const engine::Camera* camera = engine::Camera::main();
    return camera != nullptr && camera->WorldToScreenPoint({0.0f, 192.0f * LavaY, 0.0f}).y > 0.0f;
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
