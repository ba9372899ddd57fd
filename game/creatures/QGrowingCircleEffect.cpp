#include "game/creatures/QGrowingCircleEffect.h"

#include "game/progression/PlayerManager.h"

namespace game {

void QGrowingCircleEffect::OnEnable() {
    PlayerManager::OnPlayerDeath.Add(this, &QGrowingCircleEffect::onPlayerDeath);
}

void QGrowingCircleEffect::OnDisable() {
    PlayerManager::OnPlayerDeath.Remove(this, &QGrowingCircleEffect::onPlayerDeath);
}

// The circle's growth and what it collects come with the aura's own behaviour.
void QGrowingCircleEffect::onPlayerDeath(DeathType) {
    StopAllRoutines();
}

} // namespace game
