#include "game/creatures/QProjectileEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/framework/KXTime.h"

namespace game {

// Without trains yet, a projectile has no pool to go back to.
void QProjectileEnemy::RemoveSelf() {
    engine::tween::KillTweensOf(transform());
    engine::Destroy(gameObject());
}

void QProjectileEnemy::OnEnable() {
    KXTime::OnTimeScaleChange.Add(this, &QProjectileEnemy::onTimeScaleChange);
}

void QProjectileEnemy::OnDisable() {
    KXTime::OnTimeScaleChange.Remove(this, &QProjectileEnemy::onTimeScaleChange);
}

void QProjectileEnemy::onTimeScaleChange() {
    Velocity = BaseVelocity * KXTime::timeScale();
}

} // namespace game
