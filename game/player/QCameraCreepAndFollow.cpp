#include "game/player/QCameraCreepAndFollow.h"

#include "engine/core/Transform.h"
#include "game/framework/QDifficultyManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/Block.h"

namespace game {

float QCameraCreepAndFollow::BlockSpaceCreepSpeed() {
    const QDifficultyManager difficulty({PlayerManager::World, PlayerManager::TotalHeight(),
                                         PlayerManager::IsCritterEquipped(Critter::Zudododed)});
    return 0.35f * difficulty.CameraSpeedModifier();
}

void QCameraCreepAndFollow::Awake() {
    Instance = this;
}

void QCameraCreepAndFollow::Initialize(engine::Transform* target, unsigned startingY) {
    if (target == nullptr) {
        return;
    }
    target_ = target;
    auto position = transform().position();
    position.x = target->position().x;
    transform().SetPosition(position);
    baseHeight_ = static_cast<float>(startingY) * Block::Size;
}

void QCameraCreepAndFollow::SetTargetRow(int row) {
    targetHeight_ = static_cast<float>(row) * Block::Size;
}

// The eased move over time comes with the camera's own behaviour; until then it lands at once.
void QCameraCreepAndFollow::RecenterCamera(float) {
    RecenterCamera();
}

void QCameraCreepAndFollow::RecenterCamera() {
    auto position = transform().position();
    if (const QPlayer* player = QPlayer::Instance.Get()) {
        position.x = player->transform().position().x;
    }
    position.y = targetHeight_ + 2.0f * Block::Size;
    transform().SetPosition(position);
}

} // namespace game
