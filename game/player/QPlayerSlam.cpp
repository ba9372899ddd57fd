#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/feedback/QCameraShake.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

namespace game {

namespace {

// The slam's impact comes once the clip has played this long.
constexpr float kSlamImpactTime = 0.5f;

bool FloorHolds(int x, int y) {
    World* world = World::Instance();
    const BlockData* under = world != nullptr ? world->GetBlockData(x, y) : nullptr;
    return under != nullptr && under->Solid();
}

} // namespace

// Only an action in progress refuses the slam; the tutorial's locks wait for it.
void QPlayer::ButtSlam() {
    if (!CanMove() || CurrentlyMoving()) {
        return;
    }
    QTutorialManager::FreezeAllButSlam = false;
    previousMove = MoveType::Slam;
    startAction(buttSlam());
    OnPlayerActionStart.Raise(MoveType::Slam);
}

engine::Routine QPlayer::buttSlam() {
    const unsigned action = actionsStarted;
    performingSlam = true;
    engine::skeleton::SkeletonAnimation* skeleton = animator.Get();
    const engine::skeleton::TrackEntry slam =
        skeleton != nullptr ? skeleton->state().SetAnimation(0, groundPoundClip, false) : engine::skeleton::TrackEntry{};
    // Without its clip the slam has no time to run on.
    if (!slam) {
        performingSlam = false;
        completeActionOf(action);
        co_return;
    }
    skeleton->state().AddAnimation(0, idleClip, true, 0.0f).SetMixDuration(0.2f);
    bool impactDone = false;
    bool firstFrame = true;
    while (true) {
        if (!firstFrame && slam.IsComplete()) {
            break;
        }
        if (!impactDone && slam.trackTime() > kSlamImpactTime) {
            impactDone = true;
            slamImpact();
        }
        if (!FloorHolds(X(), Y())) {
            break;
        }
        firstFrame = false;
        co_await engine::NextFrame{};
    }
    performingSlam = false;
    completeActionOf(action);
}

void QPlayer::slamImpact() {
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayPlayerButtSlamSFX();
    }
    if (QEffectsPool* effects = QEffectsPool::Instance.Get()) {
        QEffectsPool::CreateSkeletonEffect(effects->ButtSlamDustPool,
                                           transform().position() + engine::Vector3{0.0f, 95.0f, 0.0f});
    }
    QCameraShake::SmallShake();
    if (QWorldManager* view = QWorldManager::Instance.Get()) {
        view->DoRippleAround(X(), Y() + 1);
    }
    killNearbyEnemies(2, true);
    QEnemyManager::KillProjectilesNear({X(), Y() + 1});
}

// Columns outer, rows inner; an enemy left of or in the player's column is hit from the right.
void QPlayer::killNearbyEnemies(int delta, bool reportSlamKills) {
    unsigned count = 0;
    if (const QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
        for (int i = -delta; i <= delta; ++i) {
            for (int j = -delta; j <= delta; ++j) {
                QGroundEnemy* enemy = enemies->GetGroundEnemyAt(X() + i, Y() + j);
                if (enemy == nullptr) {
                    continue;
                }
                killEnemy(*enemy, enemy->transform().position(),
                          i <= 0 ? DeathFromDirection::Right : DeathFromDirection::Left);
                ++count;
            }
        }
    }
    if (reportSlamKills) {
        PlayerManager::OnButtSlamEnemiesKilled.Raise(count);
    }
}

void QPlayer::killEnemy(QGroundEnemy& enemy, engine::Vector3 where, DeathFromDirection fromDirection) {
    if (QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
        enemies->KillEnemy(enemy, where, DeathType::Player, fromDirection);
    }
}

} // namespace game
