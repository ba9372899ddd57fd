#pragma once

#include "engine/core/Vector.h"
#include "game/creatures/QAgent.h"
#include "game/progression/OwnEvent.h"

namespace game {

// A ground enemy (a slime toad).
class QGroundEnemy : public QAgent {
public:
    using HandleGroundEnemyDeath = void(DeathType deathType);

    // Raised once for every ground-enemy death, with its cause (Player when the player killed it).
    static inline EventFor<HandleGroundEnemyDeath> OnGroundEnemyDeath;

    // Counts the kill in the profile and announces it.
    void Die(engine::Vector3 collPosition, DeathType deathType, DeathFromDirection fromDirection);
};

} // namespace game
