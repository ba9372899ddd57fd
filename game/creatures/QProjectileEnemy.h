#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

// One projectile of a train: it moves at its base velocity scaled by the game clock.
class QProjectileEnemy : public engine::Component {
public:
    engine::Vector2 BaseVelocity;
    // The velocity its body moves at.
    engine::Vector2 Velocity;

    // Leaves the game: its tweens end and its object goes.
    void RemoveSelf();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Stands still during either kind of pause and moves on at its speed afterwards.
    void onTimeScaleChange();
};

} // namespace game
