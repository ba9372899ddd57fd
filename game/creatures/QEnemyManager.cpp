#include "game/creatures/QEnemyManager.h"

#include "engine/core/GameObject.h"
#include "game/creatures/QGroundEnemy.h"

namespace game {

void QEnemyManager::PauseProjectiles(bool) {
    ProjectilesPaused = true;
}

void QEnemyManager::UnPauseProjectiles(bool) {
    ProjectilesPaused = false;
}

// The trains come with the projectile enemies; until then there is nothing to knock out.
void QEnemyManager::KillProjectilesNear(Vector2Int) {}

void QEnemyManager::Pause() {
    spawningPaused_ = true;
}

void QEnemyManager::Resume() {
    spawningPaused_ = false;
}

void QEnemyManager::HandleEnemyFallAt(int, int) {}

QGroundEnemy* QEnemyManager::GetGroundEnemyAt(int x, int y) const {
    for (QGroundEnemy* enemy : engine::GameObject::FindObjectsOfType<QGroundEnemy>()) {
        if (enemy->X() == x && enemy->Y() == y) {
            return enemy;
        }
    }
    return nullptr;
}

engine::RoutineHandle QEnemyManager::KillEnemy(QGroundEnemy& enemy, engine::Vector3 collPosition,
                                               DeathType deathType, DeathFromDirection fromDirection) {
    return StartRoutine(killEnemy(engine::Ref<QGroundEnemy>(enemy), collPosition, deathType, fromDirection));
}

engine::Routine QEnemyManager::killEnemy(engine::Ref<QGroundEnemy> enemy, engine::Vector3 collPosition,
                                         DeathType deathType, DeathFromDirection fromDirection) {
    if (!enemy || !enemy->Alive) {
        co_return;
    }
    enemy->Die(collPosition, deathType, fromDirection);
    engine::Destroy(enemy->gameObject());
}

} // namespace game
