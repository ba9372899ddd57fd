#include "game/player/QCameraCreepAndFollow.h"

#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/Block.h"

#include <algorithm>

namespace game {

namespace {

// Rows of 192 units above the base height that the camera's centre aims at, and in an elevator.
constexpr float kFocusHeight = QCameraCreepAndFollow::FocalPointDeltaY * Block::Size;
constexpr float kElevatorHeight = 3.0f * Block::Size;

engine::Vector3 Lerp(const engine::Vector3& from, const engine::Vector3& to, float k) {
    return engine::Vector3::Lerp(from, to, std::clamp(k, 0.0f, 1.0f));
}

} // namespace

float QCameraCreepAndFollow::BlockSpaceCreepSpeed() {
    const QDifficultyManager difficulty({PlayerManager::World, PlayerManager::TotalHeight(),
                                         PlayerManager::IsCritterEquipped(Critter::Zudododed)});
    return 0.35f * difficulty.CameraSpeedModifier();
}

void QCameraCreepAndFollow::Awake() {
    QBaseCamera::Awake();
    Instance = this;
}

void QCameraCreepAndFollow::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QCameraCreepAndFollow::Initialize(engine::Transform* target, unsigned startingY) {
    if (target == nullptr) {
        return;
    }
    target_ = target;
    auto position = transform().position();
    position.x = target->position().x;
    transform().SetPosition(position);
    runningCameraY_ = static_cast<float>(startingY) * Block::Size;
}

void QCameraCreepAndFollow::SetTargetRow(int row) {
    runningCameraY_ = static_cast<float>(row) * Block::Size;
}

void QCameraCreepAndFollow::LeadCamera(MoveDirection direction) {
    focalPointDeltaX_ = static_cast<int>(direction);
    StopRoutine(leadCameraRoutine_);
    leadCameraRoutine_ = StartRoutine(endLead());
}

engine::Routine QCameraCreepAndFollow::endLead() {
    co_await KXTime::WaitForSeconds(0.5f);
    focalPointDeltaX_ = 0;
}

// The column of the followed target, else of the player.
static float TargetColumnX(const engine::Transform* target) {
    if (target != nullptr) {
        return target->position().x;
    }
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr ? player->transform().position().x : 0.0f;
}

engine::tween::Tweener<float> QCameraCreepAndFollow::RecenterCamera(float time) {
    recenterX_.Kill();
    recenterY_.Kill();
    recentering_ = true;
    recenterX_ = engine::tween::DOMoveX(transform(), TargetColumnX(target_.Get()), time)
                     .SetEase(engine::tween::Ease::InOutQuad)
                     .OnComplete([self = engine::Ref<QCameraCreepAndFollow>(this)] {
                         if (QCameraCreepAndFollow* camera = self.Get()) {
                             camera->recentering_ = false;
                         }
                     });
    recenterY_ = engine::tween::DOMoveY(transform(), runningCameraY_ + kFocusHeight, time)
                     .SetEase(engine::tween::Ease::InOutQuad);
    return recenterY_;
}

void QCameraCreepAndFollow::RecenterCamera() {
    RecenterCamera(0.0f);
    recenterX_.Complete();
    recenterY_.Complete();
    recentering_ = false;
}

void QCameraCreepAndFollow::LateUpdate() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (recentering_ || player == nullptr || !player->Alive) {
        return;
    }
    const float dt = KXTime::deltaTime();
    engine::Transform& self = transform();
    const engine::Vector3 position = self.position();
    const engine::Transform* followed = target_.Get();
    if (player->InElevator) {
        if (followed == nullptr) {
            return;
        }
        const engine::Vector3 target = followed->position();
        runningCameraY_ = target.y;
        self.SetPosition(Lerp(position, {position.x, target.y + kElevatorHeight, target.z}, elevatorLerpRate * dt));
        return;
    }
    if (const QGameManager* manager = QGameManager::Instance.Get(); manager != nullptr && manager->DoCreep()) {
        runningCameraY_ += dt * BlockSpaceCreepSpeed() * Block::Size;
    }
    if (followed == nullptr) {
        return;
    }
    const engine::Vector3 risen = Lerp(position, {position.x, runningCameraY_ + kFocusHeight, position.z},
                                       verticalLerpRate * dt);
    const float rate = focalPointDeltaX_ != 0 ? horizontalLeadLerpRate : horizontalEaseLerpRate;
    const float leadX = followed->position().x + static_cast<float>(focalPointDeltaX_) * Block::Size;
    self.SetPosition(Lerp(risen, {leadX, risen.y, risen.z}, rate * dt));
}

} // namespace game
