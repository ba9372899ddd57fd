#include "game/creatures/QGroundEnemy.h"

#include "game/progression/PlayerManager.h"

#include <limits>

namespace game {

void QGroundEnemy::Die(engine::Vector3, DeathType deathType, DeathFromDirection) {
    Alive = false;
    auto& killed = PlayerManager::PlayerStats().TotalSlimeToadsKilled;
    if (killed < std::numeric_limits<std::int32_t>::max()) {
        killed += 1;
    }
    OnGroundEnemyDeath.Raise(deathType);
}

} // namespace game
