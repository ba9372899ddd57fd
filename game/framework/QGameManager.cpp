#include "game/framework/QGameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/QGrowingCircleEffect.h"
#include "game/feedback/QScreenFade.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/QGameplayInit.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/runtime/QPortalManager.h"
#include "game/ui/QGoalCanvas.h"
#include "game/world/World.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {

constexpr float PortalArrivalWait = 0.3f;
constexpr float RoundStartWait = 0.2f;
constexpr float FadeInTime = 1.0f;
// The lava climbs faster while it is off screen, to catch up.
constexpr float OffScreenRise = 2.5f;
constexpr float OnScreenRise = 1.8f;
constexpr float SlimeMoonRise = 0.75f;
// The player in the lowest tenth of the view pulls the lava up to the view.
constexpr float SnapUpViewportY = 0.1f;

QPlayer* LivePlayer() {
    QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive ? player : nullptr;
}

QDifficultyManager CurrentDifficulty() {
    return QDifficultyManager({PlayerManager::World, PlayerManager::TotalHeight(),
                               PlayerManager::IsCritterEquipped(Critter::Zudododed)});
}

void StartAmbienceAndMusic() {
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->StartAmbience();
        audio->StartMusic();
    }
}

} // namespace

bool QGameManager::DoCreep() const {
    if (QDebugManager::Current().DisableCameraCreep || !doCreep) {
        return false;
    }
    if (LivePlayer() == nullptr) {
        return false;
    }
    const World* world = World::Instance();
    return world != nullptr && !world->IsCurrentMapASecretRoom();
}

bool QGameManager::IsLavaShowing() const {
    const engine::Camera* camera = engine::Camera::main();
    return camera != nullptr && camera->WorldToScreenPoint({0.0f, RowHeight * LavaY, 0.0f}).y > 0.0f;
}

void QGameManager::ResetLava() {
    const QPlayer* player = QPlayer::Instance.Get();
    LavaY = static_cast<float>(player != nullptr ? player->Y() : 0) - LavaRowsBelowPlayer;
}

void QGameManager::UpdateLavaPosition() {
    if (QDebugManager::Current().DisableLava) {
        return;
    }
    const QPlayer* player = LivePlayer();
    const engine::Camera* camera = engine::Camera::main();
    if (player == nullptr || camera == nullptr) {
        return;
    }
    const float bottom = camera->ViewportToWorldPoint({0, 0, 0}).y - LavaBelowView;
    const float lavaTop = LavaObject ? LavaObject->transform().position().y + lavaHeight : bottom;
    if (camera->WorldToViewportPoint(player->transform().position()).y < SnapUpViewportY && lavaTop < bottom) {
        LavaY = bottom / RowHeight;
    }
    if (LavaY < static_cast<float>(player->Y()) - LavaRowsBelowPlayer) {
        ResetLava();
    }
    if (!LavaObject || !LavaObject->activeInHierarchy() || player->InElevator) {
        return;
    }
    const QCameraCreepAndFollow* follow = QCameraCreepAndFollow::Instance.Get();
    const float rise = IsLavaShowing() ? OnScreenRise : OffScreenRise;
    const float moon = PlayerManager::HasTreasure(Treasure::SlimeMoon) ? SlimeMoonRise : 1.0f;
    LavaY += rise * QCameraCreepAndFollow::BlockSpaceCreepSpeed() * moon * CurrentDifficulty().LavaSpeedModifier() *
             KXTime::deltaTime();
    float y = RowHeight * LavaY - lavaHeight;
    if (y > bottom) {
        LavaY = (bottom + lavaHeight) / RowHeight;
        y = bottom;
    }
    const float x = follow != nullptr ? follow->transform().position().x : LavaObject->transform().position().x;
    LavaObject->transform().SetPosition({x, y, 0});
}

void QGameManager::TurnOnRadius() {
    QPlayer* player = QPlayer::Instance.Get();
    if (!circle || player == nullptr) {
        return;
    }
    engine::Transform& display = circle->transform();
    display.SetParent(&player->transform(), false);
    display.SetLocalPosition({0, RowHeight, 0});
    circle->gameObject().SetActive(true);
}

void QGameManager::TurnOffRadius() {
    if (circle) {
        circle->gameObject().SetActive(false);
    }
}

void QGameManager::StartNextWorld() {
    RunTimerActive = false;
    doCreep = false;
    QGameplayInit::PersistRunData = true;
    SaveLoadManager::Save(true);
    if (QPortalManager* portal = QPortalManager::Instance.Get()) {
        portal->StartTransition();
    }
}

void QGameManager::Start() {
    StartRoutine(startSequence());
}

float QGameManager::measureLavaHeight() const {
    const auto* mesh = LavaObject ? LavaObject->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    return mesh != nullptr ? mesh->bounds().size.y : 0.0f;
}

engine::Routine QGameManager::startSequence() {
    Instance = this;
    RunTimerActive = false;
    lavaHeight = measureLavaHeight();
    if (QCameraCreepAndFollow* follow = QCameraCreepAndFollow::Instance.Get()) {
        const QPlayer* player = QPlayer::Instance.Get();
        follow->Initialize(player != nullptr ? &player->transform() : nullptr,
                           player != nullptr ? static_cast<unsigned>(std::max(player->Y(), 0)) : 0u);
    }
    ResetLava();
    UpdateLavaPosition();

    if (QPortalManager::InTransition) {
        const bool fromTutorial = ComingFromTutorial; // the arrival clears it
        if (QPortalManager* arriving = QPortalManager::Instance.Get()) {
            const engine::RoutineHandle arrival = arriving->EndTransition();
            co_await arrival;
        }
        QPortalManager::Instance = portalManager;
        co_await KXTime::WaitForSeconds(PortalArrivalWait);
        if (fromTutorial) {
            StartRoutine(startRoundAnims());
        } else {
            TurnOnRadius();
            if (QPlayer* player = QPlayer::Instance.Get()) {
                player->Frozen = false;
            }
            doCreep = true;
        }
        co_await engine::NextFrame();
        StartAmbienceAndMusic();
        co_return;
    }

    // Shared, since the fade may outlive this routine.
    const auto faded = std::make_shared<bool>(false);
    QScreenFade::StartFadeToClear(FadeInTime, false, [faded] { *faded = true; });
    co_await engine::NextFrame();
    StartAmbienceAndMusic();
    // A named wait: g++ 12 destroys a lambda-holding temporary of a co_await twice.
    engine::WaitUntil fadedIn([faded] { return *faded; });
    co_await fadedIn;
    if (!PlayerManager::Instance().HasFinishedTutorial) {
        if (QPlayer* player = QPlayer::Instance.Get()) {
            player->Frozen = false;
        }
        co_return;
    }
    StartRoutine(startRoundAnims());
}

engine::Routine QGameManager::startRoundAnims() {
    while (QGoalCanvas::Instance) {
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(RoundStartWait);
    TurnOnRadius();
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->Frozen = false;
    }
    RunTimerActive = true;
}

void QGameManager::LateUpdate() {
    if (RunTimerActive) {
        RunTimer += KXTime::deltaTime();
    }
    if (DoCreep()) {
        UpdateLavaPosition();
    }
}

} // namespace game
