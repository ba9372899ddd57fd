#include "game/creatures/QProjectileEnemy.h"

#include "game/framework/KXTime.h"

namespace game {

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
