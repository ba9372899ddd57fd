#include "game/player/QPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/creatures/QCritterManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QDebugManager.h"
#include "game/progression/CritterPerkManager.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <limits>

namespace game {

namespace {

// The lifetime counter of a cause of death; none for a death the player caused.
std::int32_t* DeathCounter(Stats& stats, DeathType deathType) {
    switch (deathType) {
    case DeathType::GroundEnemy:
        return &stats.TotalDeathsBySlimeToad;
    case DeathType::ProjectileEnemy:
        return &stats.TotalDeathsBySlimeBall;
    case DeathType::Lava:
        return &stats.TotalDeathsByLava;
    case DeathType::SpinningTurret:
        return &stats.TotalDeathBySpinningTurret;
    case DeathType::FourWayTurret:
        return &stats.TotalDeathBy4WayTurret;
    case DeathType::IncomingBlock:
        return &stats.TotalDeathsByIncoming;
    case DeathType::Mine:
        return &stats.TotalDeathsByMine;
    case DeathType::Player:
        break;
    }
    return nullptr;
}

// A hit that any perk or treasure may absorb: every cause but lava.
bool AbsorbHit(DeathType deathType) {
    if (deathType == DeathType::Lava) {
        return false;
    }
    if (CritterPerkManager::Instance().PlayerTakesExtraHit()) {
        PlayerManager::UsedShatterflameThisRun = true;
        // The follower takes the hit and is gone.
        if (QCritterManager* critters = QCritterManager::Instance.Get()) {
            critters->ReleaseFollower(Critter::Shatterflame);
        }
        return true;
    }
    if (PlayerManager::HasTreasure(Treasure::EnergyDeflector) && !PlayerManager::UsedEnergyDeflectorThisRun) {
        PlayerManager::UsedEnergyDeflectorThisRun = true;
        return true;
    }
    return false;
}

} // namespace

void QPlayer::Awake() {
    Instance = this;
    Frozen = true;
}

void QPlayer::AddInvincible(const void* holder) {
    invincibleHolders_.insert(holder);
}

void QPlayer::RemoveInvincible(const void* holder) {
    invincibleHolders_.erase(holder);
}

bool QPlayer::Invincible() const {
    return !invincibleHolders_.empty();
}

bool QPlayer::CanBeHurt() const {
    return Alive && !Invincible() && !invulnerable_ && !QDebugManager::Current().PlayerInvincible;
}

void QPlayer::MakePlayerInvulnerableTimed(float seconds) {
    StopRoutine(invulnerability_);
    invulnerable_ = true;
    invulnerability_ = StartRoutine(invulnerableFor(seconds));
}

engine::Routine QPlayer::invulnerableFor(float seconds) {
    co_await KXTime::WaitForSeconds(seconds);
    invulnerable_ = false;
}

void QPlayer::Initialize(int x, int y) {
    transform().SetPosition({Block::Size * static_cast<float>(x), Block::Size * static_cast<float>(y), 0.0f});
    if (World* world = World::Instance()) {
        world->MovePlayer(x, y);
    }
}

void QPlayer::CompletePlayerMovementToBlock(const Block& block, bool) {
    if (World* world = World::Instance()) {
        world->MovePlayer(block.X(), block.Y());
    }
}

void QPlayer::OnRevive() {
    transform().SetPosition(
        {Block::Size * static_cast<float>(X()), Block::Size * static_cast<float>(Y()), 0.0f});
    MakePlayerInvulnerableTimed(3.0f);
    Alive = true;
}

void QPlayer::Die(DeathType deathType, engine::Collider2D*, DeathFromDirection) {
    if (!CanBeHurt() || AbsorbHit(deathType)) {
        return;
    }
    Alive = false;
    auto& profile = PlayerManager::Instance();
    if (std::int32_t* counter = DeathCounter(profile.playerStats, deathType);
        counter != nullptr && *counter < std::numeric_limits<std::int32_t>::max()) {
        *counter += 1;
    }
    PlayerManager::InvokeOnPlayerDeath(deathType);
    if (deathType == DeathType::ProjectileEnemy && profile.DeathBySlimeProjectile > 0) {
        profile.DeathBySlimeProjectile -= 1;
        if (profile.DeathBySlimeProjectile == 0) {
            StartRoutine(freeReviveAfterLesson());
            return;
        }
    }
    QDataLoader::TriggerSave();
}

engine::Routine QPlayer::freeReviveAfterLesson() {
    co_await engine::RealSeconds(1.0f);
    PlayerManager::Revive(false);
}

} // namespace game
