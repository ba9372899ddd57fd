/*
 * Decides what a hit does to the player and carries out death and revival. Die drops a hit while
 * any invincibility holder remains, then offers it to the Shatterflame perk and the energy
 * deflector, and only then lets standingDeath kill. That stops the player's routines and tweens
 * before starting its own, and ends in a free revive after a slide lesson or in onInternetAnswer,
 * which leads to a revive offer or the results. OnRevive puts the body back on the last safe cell
 * and clears what the interrupted action left behind.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/feedback/QCameraShake.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QRoutine.h"
#include "game/player/PlayerCounters.h"
#include "game/player/QPlayer.h"
#include "game/progression/CritterPerkManager.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QWorldManager.h"
#include "game/services/AdManager.h"
#include "game/services/QInternetConnection.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QResultsOverlay.h"
#include "game/ui/QSpinnerOverlay.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <cmath>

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

const char* DeathName(DeathType deathType) {
    switch (deathType) {
    case DeathType::Player:
        return "Player";
    case DeathType::Lava:
        return "Lava";
    case DeathType::ProjectileEnemy:
        return "ProjectileEnemy";
    case DeathType::GroundEnemy:
        return "GroundEnemy";
    case DeathType::IncomingBlock:
        return "IncomingBlock";
    case DeathType::SpinningTurret:
        return "SpinningTurret";
    case DeathType::FourWayTurret:
        return "FourWayTurret";
    case DeathType::Mine:
        return "Mine";
    }
    return "Unknown";
}

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

// The blink's whole periods: one at the start and one for every full period within the time.
int BlinkPeriods(float seconds) {
    // A period is one clear half and one white half. The 1e-3 keeps a division that lands just
    // under a whole number from losing a period. If the half period were 0.1 s, 3 s would give 15
    // full periods plus the first, 16 in all; 0 s still gives one blink.
    const float period = 2.0f * QPlayer::blinkHalfPeriod;
    return static_cast<int>(std::floor(seconds / period + 1e-3f)) + 1;
}

// The world height of the main camera's lower view edge; the body's own height without a camera.
float ViewBottom(float fallback) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return fallback;
    }
    return camera->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y;
}

} // namespace

// Holders are addresses used only as keys, so each source needs one of its own that stays
// allocated while it counts. The protection ends once the last one is removed.
void QPlayer::AddInvincible(const void* holder) {
    invincibleHolders.insert(holder);
}

// Removing a holder that is not in the set does nothing; the slide step and the timed blink both
// rely on that.
void QPlayer::RemoveInvincible(const void* holder) {
    invincibleHolders.erase(holder);
}

bool QPlayer::Invincible() const {
    return !invincibleHolders.empty();
}

bool QPlayer::CanBeHurt() const {
    return Alive && !Invincible() && !QDebugManager::Current().PlayerInvincible;
}

void QPlayer::MakePlayerInvulnerableTimed(float seconds) {
    // A running blink is replaced, not extended: a 3 s call made 2 s into another ends the old
    // blink and counts its own time from the start.
    if (blinkRoutine) {
        StopRoutine(blinkRoutine);
        blinkRoutine.Reset();
    }
    // A blink cut short by a death's routine stop also leaves its holder behind.
    RemoveInvincible(&blinkingInvincibleHolder);
    blinkRoutine = StartRoutine(blink(seconds));
}

engine::Routine QPlayer::blink(float seconds) {
    AddInvincible(&blinkingInvincibleHolder);
    const int periods = BlinkPeriods(seconds);
    for (int period = 0; period < periods; ++period) {
        setBlinkColor(engine::Color::Clear());
        float timer = 0.0f;
        // The wait adds up game time, so the blink and its protection last through a pause instead
        // of running out behind it.
        co_await waitGameTime(timer, blinkHalfPeriod);
        setBlinkColor(engine::Color::White());
        timer = 0.0f;
        co_await waitGameTime(timer, blinkHalfPeriod);
    }
    setBlinkColor(engine::Color::White());
    RemoveInvincible(&blinkingInvincibleHolder);
    blinkRoutine.Reset();
}

// The skeleton is looked up at each change: it may be replaced or gone between frames.
void QPlayer::setBlinkColor(const engine::Color& color) {
    if (engine::skeleton::SkeletonAnimation* skeleton = animator.Get()) {
        skeleton->SetColor(color);
    }
}

void QPlayer::OnRevive() {
    if (World* world = World::Instance()) {
        // World cell and transform are set from the same spot; the throw of the death has left the
        // body away from its cell.
        world->MovePlayer(lastKnownSafeSpot.x, lastKnownSafeSpot.y);
    }
    transform().SetPosition(World::WorldPosition(lastKnownSafeSpot.x, lastKnownSafeSpot.y));
    movingRoutine.Reset();
    // A death mid-slam or mid-jump must not leave the action's state behind.
    performingSlam = false;
    movingToHeigherRow = false;
    canCountDuckUnderSlime = false;
    moveTime = -1.0f;
    // The action cut off by the death never reached completeActionOf. With 12 started and 11
    // completed, both become 12 and no action counts as pending.
    actionsCompleted = actionsStarted;
    playIdle();
    MakePlayerInvulnerableTimed(3.0f);
    Alive = true;
}

void QPlayer::Die(DeathType deathType, engine::Collider2D* collider, DeathFromDirection fromDirection) {
    if (Invincible() || QDebugManager::Current().PlayerInvincible) {
        // A blocked hit is not without effect: a projectile may still count as one the player slid
        // under.
        if (deathType == DeathType::ProjectileEnemy) {
            duckUnderSlime();
        }
        return;
    }
    // The order matters: the first protection that takes the hit ends the test, so one hit spends
    // at most one of them.
    if (shatterflameTakesHit(deathType, collider, fromDirection) ||
        deflectorTakesHit(deathType, collider, fromDirection)) {
        return;
    }
    if (!Alive) {
        return;
    }
    standingDeath(deathType, collider, fromDirection);
}

// One duck per slide step: the step arms it, the first projectile under it spends it.
void QPlayer::duckUnderSlime() {
    if (!canCountDuckUnderSlime) {
        return;
    }
    canCountDuckUnderSlime = false;
    CountOne(PlayerManager::PlayerStats().TotalSlimeBallsSlidUnder);
    // A successful duck ends the countdown to the slide lesson, because standingDeath only counts
    // down from a value above 0.
    PlayerManager::Instance().DeathBySlimeProjectile = 0;
    PlayerManager::OnPlayerSlimeDodge.Raise();
}

// What both protections do with the hit itself: the splash, and the enemy or projectile that hit.
void QPlayer::hitByAbsorbedEnemy(engine::Collider2D* collider, DeathFromDirection side) {
    // A hit without a collider has no place for the splash and no attacker to remove; the caller
    // still absorbs it.
    if (collider == nullptr) {
        return;
    }
    QEffectsPool::CreateSlimeImpactFX(collider->transform().position(), side == DeathFromDirection::Right);
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayPlayerProjectileHitSFX(0.0f, 0.8f);
    }
    engine::GameObject& other = collider->gameObject();
    if (QGroundEnemy* enemy = other.GetComponent<QGroundEnemy>()) {
        killEnemy(*enemy, collider->transform().position(),
                  enemy->Facing == MoveDirection::Left ? DeathFromDirection::Left : DeathFromDirection::Right);
    } else if (QProjectileEnemy* projectile = other.GetComponent<QProjectileEnemy>()) {
        projectile->RemoveSelf();
    }
}

bool QPlayer::shatterflameTakesHit(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side) {
    // Lava is refused here and in deflectorTakesHit, so it kills through both protections.
    if (deathType == DeathType::Lava || !CritterPerkManager::Instance().PlayerTakesExtraHit()) {
        return false;
    }
    hitByAbsorbedEnemy(collider, side);
    // Started before the follower is looked up, so the early return below also leaves the player
    // protected.
    MakePlayerInvulnerableTimed(3.0f);
    QCritterManager* critters = QCritterManager::Instance.Get();
    QCritter* shatterflame = critters != nullptr ? critters->GetCritter(Critter::Shatterflame) : nullptr;
    // Without its follower the hit is absorbed and the perk stays unspent.
    if (shatterflame == nullptr) {
        return true;
    }
    QEnemyManager::KillProjectilesNear({X(), Y() + 1});
    if (QWorldManager* view = QWorldManager::Instance.Get()) {
        view->DestroyOnScreenMines();
        view->DestroyOnScreenTurrets();
    }
    PlayerManager::UsedShatterflameThisRun = true;
    killNearbyEnemies(10, false);
    shatterflame->StopAllRoutines();
    shatterflame->DisconnectCritterFollower();
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayShatterflameExplodeSFX();
    }
    if (QEffectsPool* effects = QEffectsPool::Instance.Get()) {
        QEffectsPool::CreateSkeletonEffect(effects->ShatterflameShockwavePool,
                                           transform().position() + engine::Vector3{0.0f, 90.0f, 0.0f});
    }
    // The clip ends frames later, when the critter may be gone, so the callback holds a checked
    // reference and not the raw pointer.
    const engine::Ref<QCritter> exploding = shatterflame;
    auto* skeleton = shatterflame->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    // A missing skeleton gives an empty entry, so one test below covers both no skeleton and a
    // clip that did not start.
    engine::skeleton::TrackEntry explode =
        skeleton != nullptr ? skeleton->state().SetAnimation(0, "Explode", false) : engine::skeleton::TrackEntry{};
    if (!explode) {
        // Nothing to watch: the follower goes at once.
        shatterflame->ReleaseFollower();
        return true;
    }
    explode.OnComplete().AddCallback(this, [exploding](engine::skeleton::TrackEntry) {
        if (QCritter* critter = exploding.Get()) {
            critter->ReleaseFollower();
        }
    });
    return true;
}

bool QPlayer::deflectorTakesHit(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side) {
    if (deathType == DeathType::Lava || !PlayerManager::HasTreasure(Treasure::EnergyDeflector) ||
        PlayerManager::UsedEnergyDeflectorThisRun) {
        return false;
    }
    // Spent at once, before the shield's animation, so a second hit during it finds no deflector.
    PlayerManager::UsedEnergyDeflectorThisRun = true;
    // The shield object is only the picture: without it the hit is still absorbed.
    if (engine::GameObject* shield = energyDeflector.Get()) {
        if (auto* sprite = shield->GetComponentInChildren<engine::SpriteRenderer>()) {
            engine::tween::DOFade(*sprite, 0.0f, 0.35f).SetDelay(0.15f);
        }
        const engine::Ref<QPlayer> self = this;
        engine::tween::DOScale(shield->transform(), 1.5f, 0.35f)
            .SetEase(engine::tween::Ease::InBack)
            .OnComplete([self] {
                QPlayer* player = self.Get();
                engine::GameObject* done = player != nullptr ? player->energyDeflector.Get() : nullptr;
                QEffectsPool* effects = QEffectsPool::Instance.Get();
                if (done != nullptr && effects != nullptr && effects->EnergyDeflectorPool != nullptr) {
                    effects->EnergyDeflectorPool->Release(done);
                }
                if (player != nullptr) {
                    player->energyDeflector.Reset();
                }
            });
    }
    hitByAbsorbedEnemy(collider, side);
    MakePlayerInvulnerableTimed(3.0f);
    return true;
}

void QPlayer::standingDeath(DeathType deathType, engine::Collider2D* collider, DeathFromDirection side) {
    // Set first, so hits that arrive during the rest of the death cannot start a second one.
    Alive = false;
    if (std::int32_t* counter = DeathCounter(PlayerManager::PlayerStats(), deathType)) {
        CountOne(*counter);
    }
    if (QDebugManager::Current().LogDeathType) {
        engine::Log::Info(engine::Format("Died by {0}", DeathName(deathType)));
    }
    // Has to come before the StartRoutine calls further down, which it would otherwise stop too.
    // The handles are reset because their routines no longer run.
    StopAllRoutines();
    movingRoutine.Reset();
    blinkRoutine.Reset();
    // Frees the transform from a move's tweens, so they do not pull against the throw in
    // knockBack.
    engine::tween::KillTweensOf(transform());
    if (engine::skeleton::SkeletonAnimation* skeleton = animator.Get()) {
        skeleton->state().SetAnimation(0, deathClip, false);
        skeleton->state().AddAnimation(0, deathLoopClip, true, 0.0f);
    }
    QZubAudioManager* audio = Audio();
    if (audio != nullptr) {
        audio->DimMusicAndAmbience();
    }
    const engine::Vector3 body = transform().position();
    if (deathType == DeathType::Lava) {
        if (audio != nullptr) {
            audio->PlayPlayerDeathSFX(0.0f);
        }
        QEffectsPool::CreateLavaImpactFX(body + engine::Vector3{0.0f, 90.0f, 0.0f});
    } else {
        QEffectsPool::CreateSlimeImpactFX(body + engine::Vector3{0.0f, 80.0f, 0.0f}, side == DeathFromDirection::Right);
        if (audio != nullptr) {
            audio->PlayPlayerProjectileHitSFX(0.0f, 0.8f);
            audio->PlayPlayerDeathSFX(0.2f);
        }
    }
    // Raised before the free revive is decided, so listeners also hear of a death that is then
    // undone.
    PlayerManager::InvokeOnPlayerDeath(deathType);
    knockBack(side);
    QCameraShake::MediumShake();
    QHighScoreMarker::PauseScrolling(true);
    if (deathType == DeathType::ProjectileEnemy) {
        if (collider != nullptr) {
            if (QProjectileEnemy* projectile = collider->gameObject().GetComponent<QProjectileEnemy>()) {
                projectile->RemoveSelf();
            }
        }
        PlayerManager& profile = PlayerManager::Instance();
        // Starting from 3, the first two projectile deaths leave 2 and 1 and go on to the usual
        // ending; the third reaches 0 and revives. At 0 the lesson is over and later deaths are
        // ordinary.
        if (profile.DeathBySlimeProjectile > 0) {
            profile.DeathBySlimeProjectile -= 1;
            // Only the death that brings the count to 0 teaches the slide and revives for free.
            if (profile.DeathBySlimeProjectile == 0) {
                if (!profile.HasSeenSlideUnderSlimeTutorial) {
                    if (QTutorialManager* tutorial = QTutorialManager::Instance.Get()) {
                        tutorial->ShowSlideProjectileTutorial();
                    }
                }
                // Returning here skips the internet check and the save, and so the revive offer
                // and the results too.
                StartRoutine(freeReviveAfterLesson());
                return;
            }
        }
    }
    // The answer may come after the player is gone, so the callback holds a reference that it
    // checks.
    const engine::Ref<QPlayer> self = this;
    StartRoutine(QInternetConnection::IsInternetAvailable([self](bool isConnected) {
        if (QPlayer* player = self.Get()) {
            player->onInternetAnswer(isConnected);
        }
    }));
    QDataLoader::TriggerSave();
}

// Back from where the hit came and up to the body's row, then down off the screen.
void QPlayer::knockBack(DeathFromDirection side) {
    const MoveDirection from = side == DeathFromDirection::NotApplicable ? Facing
                               : side == DeathFromDirection::Left        ? MoveDirection::Left
                                                                         : MoveDirection::Right;
    // The direction's number scales the shift of one block, and the minus sign turns it away from
    // the hit.
    const float d = static_cast<float>(static_cast<int>(from));
    const float x = transform().position().x - d * Block::Size;
    const engine::Vector3 peak{x, static_cast<float>(Y() + 1) * Block::Size, transform().position().z};
    // Taken now and captured by value, so the camera's later movement does not change it. It lies
    // 500 units under the view; without a camera, 500 under the peak.
    const engine::Vector3 drop{x, ViewBottom(peak.y) - 500.0f, peak.z};
    const engine::Ref<QPlayer> self = this;
    engine::tween::DOMove(transform(), peak, 0.25f)
        .SetEase(engine::tween::Ease::OutQuad)
        .OnComplete([self, drop] {
            if (QPlayer* player = self.Get()) {
                engine::tween::DOMove(player->transform(), drop, 0.5f).SetEase(engine::tween::Ease::InQuad);
            }
        });
}

void QPlayer::onInternetAnswer(bool isConnected) {
    const float height = static_cast<float>(PlayerManager::TotalHeight());
    const float best = static_cast<float>(PlayerManager::Instance().BestScore);
    // With a best of 100, heights 80 to 99 earn an offer and 100 does not, as the record is then
    // matched. With a best of 0 only the second half, the counter, can bring an offer.
    const bool offer =
        (height >= 0.8f * best && height < best) || AdManager::RoundsSinceLastReviveOpportunity() == 0;
    if (offer && !AdManager::HasSeenReviveThisRound && isConnected) {
        // Set before the popup shows, so a second death in this round gets no second offer.
        AdManager::HasSeenReviveThisRound = true;
        QRoutine::WaitAndPerformRealtime(
            [] {
                // A refused popup must not leave the run without an end.
                if (!QGenericConfirmOverlay::SpawnConfirm("Popup/AdRevive", "", showAd, attemptShowResults, true)) {
                    engine::Log::Warning("The revive offer could not open; the run ends");
                    attemptShowResults();
                }
            },
            1.5f);
        QDataLoader::TriggerSave();
        return;
    }
    // The wait for the next offer shortens only in rounds that have shown none.
    if (!AdManager::HasSeenReviveThisRound) {
        AdManager::DecrementRoundsSinceLastReviveOpportunity();
    }
    PlayerManager::UnsubscribeFromMissionEvents();
    QRoutine::WaitAndPerformRealtime(attemptShowResults, 1.5f);
    QDataLoader::TriggerSave();
}

void QPlayer::attemptShowResults() {
    // The results are held back until the round's spinner has been seen; before that, a call opens
    // the spinner instead.
    if (QSpinnerOverlay::SeenSpinnerOnDeathThisRound) {
        showResults();
        return;
    }
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
}

void QPlayer::showResults() {
    QRoutine::WaitAndPerform([] { QResultsOverlay::Launch(); }, 1.0f);
}

void QPlayer::showAd() {
    AdManager::Instance().PlayAdForType(AdManager::KXAdType::Revive, false, attemptShowResults);
}

engine::Routine QPlayer::freeReviveAfterLesson() {
    // Longer than the 0.25 s rise plus the 0.5 s drop of knockBack, so the throw is normally over
    // before the player returns.
    co_await engine::RealSeconds(1.0f);
    PlayerManager::Revive(false);
}

} // namespace game
