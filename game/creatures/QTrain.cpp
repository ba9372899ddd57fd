/*
 * Keeps a stream of projectiles flying along one row near the player. Initialize supplies the
 * direction, row and pool the rest relies on. Each Update then either gives up the whole train,
 * once the player's row is far enough past its own, or retires a front projectile that is too far
 * ahead and adds at most one at the rear. Front and rear come from sorting the live references by
 * x and reading the end that the direction picks. Projectiles are borrowed, so removal goes
 * through RemoveProjectile, which hands them back.
 */
#include "game/creatures/QTrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/framework/DesignValues.h"
#include "game/framework/ObjectPool.h"
#include "game/player/QPlayer.h"
#include "game/world/Block.h"
#include "game/world/World.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

namespace Tuning = DesignValues::ProjectileEnemy;

constexpr float MaxAhead = static_cast<float>(Tuning::MaxDistanceFromPlayer) * Block::Size;
// Both reaches are inclusive: exactly 7 rows or 3 columns away from the block still counts as
// near.
constexpr int NearRows = 7;
constexpr int NearColumns = 3;

bool InSecretRoom() {
    const World* world = World::Instance();
    return world != nullptr && world->IsCurrentMapASecretRoom();
}

} // namespace

void QTrain::Initialize(game::MoveDirection dir, int row, ObjectPool* pool) {
    moveDirection = dir;
    blockSpaceY = row;
    projectilePool = pool;
}

int QTrain::ColumnOf(float worldX) {
    return static_cast<int>(worldX / Block::Size);
}

// Rebuilds the list from references that still resolve, so its raw pointers are good only until
// the next removal. Largest x comes first whatever the direction.
void QTrain::sortProjectiles() {
    sortedProjectiles.clear();
    for (const auto& ref : activeProjectiles) {
        if (QProjectileEnemy* projectile = ref.Get()) {
            sortedProjectiles.push_back(projectile);
        }
    }
    std::stable_sort(sortedProjectiles.begin(), sortedProjectiles.end(),
                     [](const QProjectileEnemy* a, const QProjectileEnemy* b) {
                         return a->transform().position().x > b->transform().position().x;
                     });
}

QProjectileEnemy* QTrain::head() {
    sortProjectiles();
    if (sortedProjectiles.empty()) {
        return nullptr;
    }
    // With projectiles at columns 20, 14 and 8, a train moving right has its head at 20, the first
    // entry; moving left, at 8, the last.
    return moveDirection == game::MoveDirection::Left ? sortedProjectiles.back() : sortedProjectiles.front();
}

QProjectileEnemy* QTrain::tail() {
    sortProjectiles();
    if (sortedProjectiles.empty()) {
        return nullptr;
    }
    return moveDirection == game::MoveDirection::Left ? sortedProjectiles.front() : sortedProjectiles.back();
}

void QTrain::StartAllProjectiles() {
    for (const auto& ref : activeProjectiles) {
        if (QProjectileEnemy* projectile = ref.Get()) {
            projectile->StartMoving();
        }
    }
}

void QTrain::StopAllProjectiles() {
    for (const auto& ref : activeProjectiles) {
        if (QProjectileEnemy* projectile = ref.Get()) {
            projectile->StopMoving();
        }
    }
}

void QTrain::KillAllProjectilesNear(Vector2Int blockLoc) {
    if (std::abs(blockLoc.y - blockSpaceY) > NearRows) {
        return;
    }
    // The loop walks a copy, so a kill may take its projectile out of the train without breaking
    // the iteration.
    const std::vector<engine::Ref<QProjectileEnemy>> snapshot = activeProjectiles;
    for (const auto& ref : snapshot) {
        QProjectileEnemy* projectile = ref.Get();
        if (projectile != nullptr && std::abs(ColumnOf(projectile->transform().position().x) - blockLoc.x) <= NearColumns) {
            projectile->OnKilled();
        }
    }
}

void QTrain::RemoveAllProjectiles() {
    const std::vector<engine::Ref<QProjectileEnemy>> snapshot = activeProjectiles;
    for (const auto& ref : snapshot) {
        if (QProjectileEnemy* projectile = ref.Get()) {
            RemoveProjectile(*projectile);
        }
    }
    // RemoveProjectile also sweeps dead references, but it is not called when no live projectile
    // is left; this clears the list in that case.
    std::erase_if(activeProjectiles, [](const engine::Ref<QProjectileEnemy>& ref) { return !ref; });
}

bool QTrain::holds(const QProjectileEnemy& projectile) const {
    return std::any_of(activeProjectiles.begin(), activeProjectiles.end(),
                       [&](const engine::Ref<QProjectileEnemy>& ref) { return ref.Get() == &projectile; });
}

// The pool hands the object to the next train, so nothing of its old fall may carry on there.
void QTrain::RemoveProjectile(QProjectileEnemy& projectile) {
    // Makes a second removal do nothing; otherwise one object could be released to the pool twice.
    if (!holds(projectile)) {
        return;
    }
    projectile.StopMoving();
    std::erase_if(activeProjectiles,
                  [&](const engine::Ref<QProjectileEnemy>& ref) { return !ref || ref.Get() == &projectile; });
    engine::tween::KillTweensOf(projectile.transform());
    if (projectilePool != nullptr) {
        projectilePool->Release(projectile.gameObject());
    } else {
        engine::Destroy(projectile.gameObject());
    }
}

void QTrain::Update() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (InSecretRoom() || QEnemyManager::ProjectilesPaused || player == nullptr || !player->Alive) {
        return;
    }
    if (blockSpaceY + Tuning::MaxDistanceFromPlayer < player->CurrentBlock.Y()) {
        RemoveAllProjectiles();
        // The train is emptied before the manager drops it, and Update returns at once so that
        // nothing touches the train afterwards.
        if (QEnemyManager* manager = QEnemyManager::Instance.Get()) {
            manager->RemoveTrain(*this);
        }
        return;
    }
    const float playerX = player->transform().position().x;
    if (QProjectileEnemy* front = head()) {
        // The sign turns the gap into distance along the flight. A head 3 blocks left of the
        // player gives 3 blocks ahead when moving left, and -3, which is never too far, when
        // moving right.
        const float ahead = (front->transform().position().x - playerX) * static_cast<float>(sign());
        if (ahead > MaxAhead) {
            RemoveProjectile(*front);
        }
    }
    // A place freed just above can be refilled in the same Update.
    if (Count() < MaxProjectiles) {
        createProjectile();
    }
}

void QTrain::createProjectile() {
    if (projectilePool == nullptr) {
        return;
    }
    const QPlayer* player = QPlayer::Instance.Get();
    const QProjectileEnemy* last = tail();
    int column = 0;
    if (last == nullptr) {
        const int playerColumn = player != nullptr ? player->CurrentBlock.X() : 0;
        // An empty train starts 10 columns from the player on the side it flies toward: for a
        // player at column 12, column 22 moving right or 2 moving left.
        column = playerColumn + 10 * sign();
    } else {
        // Joins 6 columns behind the tail: with the tail at column 20, that is 14 moving right, or
        // 20 - (-6) = 26 moving left.
        column = ColumnOf(last->transform().position().x) - blockOffset();
    }
    engine::GameObject& made = projectilePool->Acquire();
    auto* projectile = made.GetComponent<QProjectileEnemy>();
    if (projectile == nullptr) {
        engine::Log::Error("The projectile template has no QProjectileEnemy; the train adds nothing");
        projectilePool->Release(made);
        return;
    }
    made.transform().SetParent(&transform(), true);
    projectile->Initialize(*this, BaseSpeed);
    made.transform().SetPosition(World::WorldPosition(column, blockSpaceY));
    projectile->StartMoving();
    // Added last, so the tail measured above is an earlier projectile, not this one.
    activeProjectiles.emplace_back(projectile);
}

} // namespace game
