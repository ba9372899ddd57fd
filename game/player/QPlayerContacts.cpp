/*
 * Turns the player's trigger contacts into deaths, kills, pickups and critter catches. Enter and
 * stay contacts both run doCollision, which goes by tag: enemies pass through the projectile,
 * ground enemy and turret tests until one claims them, critters start the catch show, and what
 * remains may be an item to collect. debounceCollectFlag is shared state: touching a secret room
 * key sets it, and CollectKey or the key's exit clears it. The catch show is a coroutine, so it
 * checks its references again after waits.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QTextSlammer.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QRoutine.h"
#include "game/player/PlayerCounters.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QTurretBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <cstdlib>

namespace game {

namespace {

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

// The catch show's game pause, released however the show ends: finished, stopped, or its runner gone.
class ShowPause {
public:
    // Only the address is kept, as the key that matches the pause to its release, so the release
    // still works once the player object is gone.
    explicit ShowPause(const engine::Ref<QPlayer>& holder) : holder_(holder.Get()) { KXTime::Pause(holder); }
    ~ShowPause() { Release(); }
    ShowPause(const ShowPause&) = delete;
    ShowPause& operator=(const ShowPause&) = delete;
    // Clearing the holder makes a second call do nothing, so the routine can release early and the
    // destructor can still run.
    void Release() {
        if (holder_ != nullptr) {
            KXTime::UnPause(static_cast<const void*>(holder_));
            holder_ = nullptr;
        }
    }

private:
    const QPlayer* holder_;
};

bool PlayerAlive(const engine::Ref<QPlayer>& player) {
    return player && player->Alive;
}

void Hide(const engine::Ref<QCritter>& critter) {
    if (critter) {
        critter->gameObject().SetActive(false);
    }
}

} // namespace

void QPlayer::CollectCoin(int x, int y, bool fromMantis) {
    if (World* world = World::Instance()) {
        world->CollectCoin(x, y);
    }
    PlayerManager::AddCoins(1);
    PlayerManager::DoNutPickupEvent(fromMantis);
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayCoinCollectSFX();
    }
}

void QPlayer::CollectKey(int x, int y) {
    PlayerManager::GiveKey();
    CountOne(PlayerManager::PlayerStats().TotalKeys);
    if (World* world = World::Instance()) {
        world->CollectKey(x, y);
    }
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayKeyCollectSFX();
    }
    if (QWorldManager* view = QWorldManager::Instance.Get()) {
        view->SwapSecretKeysAndDoors();
    }
    debounceCollectFlag = false;
}

void QPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
    doCollision(other);
}

// A touch that lasts keeps trying: an enemy still touching after a blink ends gets its hit.
void QPlayer::OnTriggerStay2D(engine::Collider2D& other) {
    doCollision(other);
}

void QPlayer::OnTriggerExit2D(engine::Collider2D& other) {
    if (!debounceCollectFlag) {
        return;
    }
    const QPhysicalItem* item = other.gameObject().GetComponent<QPhysicalItem>();
    // Another collider that leaves while the key is still touched must not lift the block.
    if (item != nullptr && item->GetItem() == BlockItem::SecretRoomKey) {
        debounceCollectFlag = false;
    }
}

void QPlayer::doCollision(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Enemy")) {
        const DeathFromDirection side = other.transform().position().x < static_cast<float>(X()) * Block::Size
                                            ? DeathFromDirection::Left
                                            : DeathFromDirection::Right;
        // A test that returns true claims the contact even if it did no harm, which keeps the
        // later tests from judging the same collider. A dead ground enemy is not claimed and goes
        // on to the turret test.
        if (!projectileTest(other, side) && !groundEnemyTest(other, side)) {
            turretTest(other, side);
        }
        return;
    }
    if (object.CompareTag("Critter")) {
        catchCritter(other);
        return;
    }
    // Stay contacts repeat while the touch lasts, so the flag keeps the key from being collected
    // again. Enemies and critters are handled above and ignore the flag.
    if (debounceCollectFlag) {
        return;
    }
    if (QPhysicalItem* item = object.GetComponent<QPhysicalItem>()) {
        // Written before Collect, so a clear by CollectKey during that call would not be
        // overwritten.
        debounceCollectFlag = item->GetItem() == BlockItem::SecretRoomKey;
        item->Collect();
    }
}

// A projectile hurts at the body's row, or anywhere while the player jumps up a block.
bool QPlayer::projectileTest(engine::Collider2D& other, DeathFromDirection side) {
    if (other.gameObject().GetComponent<QProjectileEnemy>() == nullptr) {
        return false;
    }
    // The cast drops the fraction: a projectile at 4.6 blocks is in row 4 and hits a player whose
    // Y() is 3, since the body stands one row above its block.
    const int row = static_cast<int>(other.transform().position().y / Block::Size);
    if (row == Y() + 1 || movingToHeigherRow) {
        Die(DeathType::ProjectileEnemy, &other, side);
    }
    return true;
}

// Met head-on during a move, an enemy that is not attacking and not below the player dies instead.
bool QPlayer::groundEnemyTest(engine::Collider2D& other, DeathFromDirection side) {
    QGroundEnemy* enemy = other.gameObject().GetComponent<QGroundEnemy>();
    if (enemy == nullptr || !enemy->Alive) {
        return false;
    }
    // Facing must differ for a head-on meeting, so an enemy that faces the same way still kills
    // the player.
    const bool playerWins =
        CurrentlyMoving() && !enemy->Attacking && enemy->Y() >= Y() && Facing != enemy->Facing;
    if (playerWins) {
        killEnemy(*enemy, other.transform().position(),
                  enemy->X() < X() ? DeathFromDirection::Right : DeathFromDirection::Left);
    } else {
        Die(DeathType::GroundEnemy, &other, side);
    }
    return true;
}

// A turret's jet hurts only near its own cell: within 2 columns and 2 rows of the body.
bool QPlayer::turretTest(engine::Collider2D& other, DeathFromDirection side) {
    const QTurretBlock* turret = other.GetComponentInParent<QTurretBlock>();
    // For a player at column 5 with Y() 7 the body is in row 8, so turrets in columns 3 to 7 and
    // rows 6 to 10 can hurt.
    if (turret == nullptr || std::abs(turret->X() - X()) > 2 || std::abs(turret->Y() - (Y() + 1)) > 2) {
        return false;
    }
    World* world = World::Instance();
    const bool fourWay = world != nullptr && world->GetBlock(turret->X(), turret->Y()).Type() == BlockType::FourWayTurret;
    Die(fourWay ? DeathType::FourWayTurret : DeathType::SpinningTurret, &other, side);
    return true;
}

// The show runs on the scene's runner, so the routine stop of a death cannot cut it.
void QPlayer::catchCritter(engine::Collider2D& other) {
    QCritter* critter = other.gameObject().GetComponent<QCritter>();
    if (critter == nullptr || critter->Follower()) {
        return;
    }
    // Disabled first, so the stay contacts that follow cannot catch the same critter twice.
    other.SetEnabled(false);
    // The unlock comes before the show, so a show that is skipped or cut short costs the player
    // nothing.
    PlayerManager::UnlockCritter(critter->CritterType);
    QRoutine* runner = QRoutine::Instance.Get();
    if (runner == nullptr) {
        engine::Log::Error("No routine runner: the critter catch show is skipped");
        Hide(critter);
        return;
    }
    runner->StartRoutine(doCritterCollectEffects(this, critter));
}

engine::Routine QPlayer::doCritterCollectEffects(engine::Ref<QPlayer> player, engine::Ref<QCritter> critter) {
    if (!critter) {
        co_return;
    }
    critter->StopAllRoutines();
    engine::tween::KillTweensOf(critter->transform());
    critter->SetEnabled(false);
    if (auto* mesh = critter->GetComponentInChildren<engine::MeshRenderer>()) {
        mesh->SetSortingLayerName("Player");
        mesh->SetSortingOrder(100);
    }
    // This wait runs on game time and so has to come before the pause; the later waits use engine
    // time because the show itself holds the game paused.
    co_await KXTime::WaitForSeconds(0.1f);
    if (!PlayerAlive(player)) {
        Hide(critter);
        co_return;
    }
    ShowPause pause(player);
    co_await engine::Seconds(0.25f);
    if (!PlayerAlive(player) || !critter) {
        pause.Release();
        Hide(critter);
        co_return;
    }
    QTextSlammer::DoTextSlam("Popup/CritterCaught", true);
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayCritterCollectSFX();
    }
    engine::Transform& body = critter->transform();
    const engine::Vector3 above = player->transform().position() + engine::Vector3{0.0f, Block::Size, 0.0f};
    body.SetPosition(above);
    QEffectsPool::CreateCritterCollectFX(true, above);
    // Keeps a mirrored critter mirrored: an x scale of -1 gives a target of -0.8, not 0.8.
    const float face = body.localScale().x > 0.0f ? 1.0f : -1.0f;
    engine::tween::DOScale(body, engine::Vector3{0.8f * face, 0.8f, 0.8f}, 0.3f)
        .SetEase(engine::tween::Ease::InOutQuad)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
    co_await engine::Seconds(1.5f);
    if (critter && player) {
        engine::Transform& shown = critter->transform();
        engine::tween::DOLocalMove(shown, player->transform().position() + engine::Vector3{0.0f, 96.0f, 0.0f}, 0.75f)
            .SetEase(engine::tween::Ease::InBack);
        // The 0.5 s delay plus the 0.25 s shrink ends together with the 0.75 s move, which is also
        // the wait below.
        engine::tween::DOScale(shown, 0.0f, 0.25f).SetDelay(0.5f);
    }
    co_await engine::Seconds(0.75f);
    if (critter) {
        QEffectsPool::CreateCritterCollectFX(false, critter->transform().position());
    }
    Hide(critter);
    co_await engine::Seconds(0.2f);
    // Released by hand so the tutorial opens after the show's pause has ended, not while the
    // routine still holds it.
    pause.Release();
    if (!PlayerManager::Instance().HasSeenCritterTutorial) {
        if (QTutorialManager* tutorial = QTutorialManager::Instance.Get()) {
            tutorial->ShowCritterTutorial();
        }
    }
}

} // namespace game
