/*
 * Moves a projectile along its train's row and plays its knock-off. Initialize must come before
 * StartMoving, which builds the velocity from the speed and train set there. The body's velocity
 * is written in one place, onTimeScaleChange, from a stored unscaled value. A kill runs as a chain
 * of tweens, shake, then tip and fall, then RemoveSelf, with each stage started by the end of the
 * one before.
 */
#include "game/creatures/QProjectileEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "game/creatures/QTrain.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDifficultyManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/Block.h"

#include <cmath>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float ShakeTime = 0.4f;
// Used both as the distance of the position shake and as the angle of the rotation shake, so a
// change to Block::Size alters both.
constexpr float ShakeStrength = Block::Size / 4.0f;
constexpr int ShakeVibrato = 10;
constexpr float ShakeRandomness = 90.0f;
constexpr float TipTime = 0.2f;
constexpr float FallDelay = 0.2f;
constexpr float FallDrift = Block::Size / 4.0f;
constexpr float FallBelowPlayer = Block::Size * 10.0f;
constexpr float FallSpeed = 5000.0f;

// Reads the run's state at the moment of the call. Initialize is its one caller, so a projectile
// keeps its speed even if the height changes in flight.
float SpeedModifier() {
    return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                               PlayerManager::IsCritterEquipped(Critter::Zudododed)})
        .ProjectileSpeedModifier();
}

} // namespace

void QProjectileEnemy::Awake() {
    findParts();
}

void QProjectileEnemy::findParts() {
    // A part that is already set is kept, so calling this from both Awake and OnEnable is
    // harmless.
    if (!rb) {
        rb = GetComponent<engine::Rigidbody2D>();
    }
    if (!col) {
        col = GetComponent<engine::Collider2D>();
    }
}

// Looks at the body's real velocity, not the stored one, so it is false while the time scale is 0.
// The small threshold ignores rounding residue.
bool QProjectileEnemy::InMotion() const {
    const engine::Rigidbody2D* body = rb.Get();
    if (body == nullptr) {
        return false;
    }
    const engine::Vector2& v = body->velocity();
    return std::abs(v.x) > 1e-5f || std::abs(v.y) > 1e-5f;
}

float QProjectileEnemy::sign() const {
    const QTrain* owner = train.Get();
    return owner != nullptr && owner->MoveDirection() == game::MoveDirection::Left ? -1.0f : 1.0f;
}

void QProjectileEnemy::Initialize(QTrain& owner, float baseSpeed) {
    speed = SpeedModifier() * baseSpeed;
    train = &owner;
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    // Only the height is taken from the train's row; x and z stay where the object was placed.
    t.SetPosition({at.x, static_cast<float>(owner.BlockSpaceY()) * Block::Size, at.z});
    if (owner.MoveDirection() == game::MoveDirection::Left) {
        t.SetLocalScale({-1, 1, 1});
    }
}

void QProjectileEnemy::StartMoving() {
    if (engine::Collider2D* c = col.Get()) {
        c->SetEnabled(true);
    }
    // A speed of 300 in a train moving left gives -300; at a time scale of 0.5 the body then gets
    // -150.
    velocity = {sign() * speed, 0};
    onTimeScaleChange();
}

void QProjectileEnemy::StopMoving() {
    if (engine::Collider2D* c = col.Get()) {
        c->SetEnabled(false);
    }
    // The stored value must be zeroed too, or the next time scale change would set a stopped
    // projectile moving again.
    velocity = {0, 0};
    onTimeScaleChange();
}

void QProjectileEnemy::onTimeScaleChange() {
    if (engine::Rigidbody2D* body = rb.Get()) {
        // Scales the stored velocity, not the body's current one, so repeated changes do not add
        // up: 300 becomes 150 at 0.5 and 300 again at 1.
        body->SetVelocity(velocity * KXTime::timeScale());
    }
}

void QProjectileEnemy::OnEnable() {
    findParts();
    if (engine::Collider2D* c = col.Get()) {
        // Undoes the StopMoving of the last OnDisable, which left the collider off.
        c->SetEnabled(true);
    }
    KXTime::OnTimeScaleChange.Add(this, &QProjectileEnemy::onTimeScaleChange);
}

void QProjectileEnemy::OnDisable() {
    train.Reset();
    StopMoving();
    KXTime::OnTimeScaleChange.Remove(this, &QProjectileEnemy::onTimeScaleChange);
}

void QProjectileEnemy::OnKilled() {
    // StopMoving below makes this true, so a second kill during the shake or the fall does
    // nothing.
    if (!InMotion()) {
        return;
    }
    StopMoving();
    engine::Transform& t = transform();
    tw::DOShakeRotation(t, ShakeTime, engine::Vector3{0, 0, ShakeStrength}, ShakeVibrato, ShakeRandomness, true);
    const engine::Ref<QProjectileEnemy> self(this);
    // Only the position shake carries the next step. The rotation shake lasts the same 0.4 s, so
    // both are over when the fall begins.
    tw::DOShakePosition(t, ShakeTime, engine::Vector3{ShakeStrength, 0, 0}, ShakeVibrato, ShakeRandomness, false,
                        true)
        .OnComplete([self] {
            if (QProjectileEnemy* projectile = self.Get()) {
                projectile->fallOffScreen();
            }
        });
}

void QProjectileEnemy::fallOffScreen() {
    const QPlayer* player = QPlayer::Instance.Get();
    // Ten blocks below the player's current height, or height 0 when there is no player.
    const float targetY = player != nullptr ? player->transform().position().y - FallBelowPlayer : 0.0f;
    const float s = sign();
    engine::Transform& t = transform();
    // Tips towards the direction of flight: -90 degrees when moving right, 90 when moving left. It
    // takes 0.2 s, the same as the delay of the drift and the fall, so the tip finishes first.
    tw::DORotate(t, -90.0f * s, TipTime).SetEase(tw::Ease::InQuad);
    tw::DOMoveX(t, t.position().x + FallDrift * s, TipTime).SetDelay(FallDelay).SetEase(tw::Ease::OutQuad);
    const engine::Ref<QProjectileEnemy> self(this);
    tw::DOMoveY(t, targetY, FallSpeed)
        .SetSpeedBased()
        .SetDelay(FallDelay)
        .SetEase(tw::Ease::InQuad)
        .OnComplete([self] {
            if (QProjectileEnemy* projectile = self.Get()) {
                projectile->RemoveSelf();
            }
        });
}

void QProjectileEnemy::RemoveSelf() {
    // Ended before the object is handed back, so no leftover tween goes on moving it.
    tw::KillTweensOf(transform());
    // Needs the train still set, which means before OnDisable clears it. Without a train the
    // object is destroyed.
    if (QTrain* owner = train.Get()) {
        owner->RemoveProjectile(*this);
        return;
    }
    engine::Destroy(gameObject());
}

} // namespace game
