#pragma once

#include "engine/core/Component.h"
#include "game/player/PlayerTypes.h"

namespace game {

// The critter aura around a standing player; its radius display is shown and hidden by the gameplay
// scene's manager.
class QGrowingCircleEffect : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void onPlayerDeath(DeathType deathType);
};

} // namespace game
