#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
} // namespace engine

namespace game {

class QTrain;

// A slime ball of a train: it flies along the train's row by rigid-body velocity, which follows the game
// clock, and can be knocked out of its row.
class QProjectileEnemy : public engine::Component {
public:
    // Set on the template; found on the object when not set.
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Collider2D> col;

    // World units per second at a time scale of 1.
    float speed = 0.0f;
    // The train that owns it; cleared whenever the object is disabled.
    engine::Ref<QTrain> train;
    // The velocity at a time scale of 1; the body always gets it times the game's time scale.
    engine::Vector2 velocity;

    bool InMotion() const;
    // -1 when its train moves left, else 1.
    float sign() const;

    // Joins the train on its row, at the given base speed times the run's speed modifier.
    void Initialize(QTrain& owner, float baseSpeed);
    void StartMoving();
    void StopMoving();
    // Knocks a flying projectile out of its row: a shake, then a fall off the screen.
    void OnKilled();
    // Leaves the game: its tweens end, and it goes back to its train's pool or is destroyed.
    void RemoveSelf();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void onTimeScaleChange();
    void fallOffScreen();
    void findParts();
};

} // namespace game
