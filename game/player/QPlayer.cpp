/*
 * Registers the player, filters its taps and picks an action for each accepted one from three
 * cells of the neighbouring column. The chosen routine goes through startAction, which numbers it
 * and keeps its handle, while previousMove and the start event tell others which kind it is.
 * Update first ages the tap history, then checks the ground and starts a fall if it is gone. Rows
 * count upward and the player's own cell is the block it stands on, so row Y() + 1 is at body
 * height.
 */
#include "game/player/QPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/QCritterManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QGameManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/progression/CritterPerkManager.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// The enumerator's value serves as column offset and as sign of the body's x scale, so the two
// directions have to stay -1 and 1.
int Step(MoveDirection direction) {
    return static_cast<int>(direction);
}

} // namespace

void QPlayer::Awake() {
    if (!Instance) {
        Instance = this;
    }
    Facing = MoveDirection::Right;
    InElevator = false;
    Alive = true;
    // Filled to full length with empty entries, because addToMoveHistory drops one entry for each
    // it adds and so keeps whatever length is set here.
    MoveDirectionHistory.assign(static_cast<std::size_t>(moveDirectionHistoryLength), std::nullopt);
    Frozen = true;
}

void QPlayer::Start() {
    animator = GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    InKeyRingOrElevatorPassPrompt = false;
    lastKnownSafeSpot = {X(), Y()};
    if (!PlayerManager::HasTreasure(Treasure::EnergyDeflector) || PlayerManager::UsedEnergyDeflectorThisRun) {
        return;
    }
    QEffectsPool* effects = QEffectsPool::Instance.Get();
    if (effects == nullptr || effects->EnergyDeflectorPool == nullptr) {
        return;
    }
    engine::GameObject& shield = effects->EnergyDeflectorPool->Acquire();
    shield.transform().SetParent(&transform(), false);
    shield.transform().SetLocalPosition({-6.0f, 200.0f, 0.0f});
    energyDeflector = &shield;
}

void QPlayer::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

engine::GameObject* QPlayer::EnergyDeflector() const {
    return energyDeflector.Get();
}

bool QPlayer::CanMove() const {
    return Alive && !InElevator && !TransitioningToSecret && !TransitioningToNewEnv && !Frozen;
}

bool QPlayer::CurrentlyMoving() const {
    return movingRoutine.IsRunning();
}

void QPlayer::Initialize(int x, int y) {
    if (World* world = World::Instance()) {
        world->MovePlayer(x, y);
    }
    transform().SetPosition(World::WorldPosition(x, y));
    // A revive must never go back to cells of the map the player came from.
    lastKnownSafeSpot = {x, y};
    PlayerManager::SpawnEquippedCritters(x, y, Facing);
}

void QPlayer::Update() {
    idleTick();
    groundCheck();
}

// Keeps lastMoveTime at most one move and its idle threshold old, whatever the player is doing.
void QPlayer::idleTick() {
    const float now = engine::Time::time();
    // A tap that starts an action also resets lastMoveTime, so empty entries come in only after a
    // pause; three such ticks in a row push the last tap out of the history.
    if (now > lastMoveTime + DesignValues::Player::MoveDuration + DesignValues::Player::NotMovingThreshold) {
        addToMoveHistory(std::nullopt);
        lastMoveTime = now;
    }
}

void QPlayer::groundCheck() {
    World* world = World::Instance();
    if (!CanMove() || world == nullptr) {
        return;
    }
    const BlockData* under = world->GetBlockData(X(), Y());
    if (under != nullptr && under->Solid()) {
        return;
    }
    if (CurrentlyMoving()) {
        // A punch keeps the player on its cell, so lost ground has to end it at once; other
        // running actions are left to finish.
        if (previousMove != MoveType::Punch) {
            return;
        }
        stopPunchForFall();
    }
    FallInPlace();
}

// The punch ends without completion or end event, but leaves no running state behind for the fall.
void QPlayer::stopPunchForFall() {
    StopRoutine(movingRoutine);
    // CurrentlyMoving must read false by the time FallInPlace tests it, or the fall would be
    // refused.
    movingRoutine.Reset();
    moveTime = -1.0f;
    movingToHeigherRow = false;
}

void QPlayer::addToMoveHistory(std::optional<MoveDirection> entry) {
    MoveDirectionHistory.insert(MoveDirectionHistory.begin(), entry);
    MoveDirectionHistory.pop_back();
}

void QPlayer::updateFacing(MoveDirection direction) {
    Facing = direction;
    engine::Vector3 scale = transform().localScale();
    // abs drops the old sign and keeps the size: turning right from a scale of -0.5 gives 1 * 0.5
    // = 0.5.
    scale.x = static_cast<float>(Step(direction)) * std::abs(scale.x);
    transform().SetLocalScale(scale);
}

bool QPlayer::refusesTap(int targetColumn) const {
    World* world = World::Instance();
    if (!CanMove() || world == nullptr || InKeyRingOrElevatorPassPrompt) {
        return true;
    }
    if (!PlayerManager::Instance().HasFinishedTutorial && QTutorialManager::FreezeAllButSlide) {
        return true;
    }
    if (QTutorialManager::FreezeAll || QTutorialManager::FreezeAllButSlam) {
        return true;
    }
    return targetColumn < 0 || targetColumn >= world->CurrentMapWidth() || performingSlam;
}

void QPlayer::startAction(engine::Routine routine) {
    // Counted before the routine starts, because slide, slideInPlace and punch copy the counter as
    // their own number when they begin.
    ++actionsStarted;
    movingRoutine = StartRoutine(std::move(routine));
}

void QPlayer::InputDirection(MoveDirection direction, bool wasQueued) {
    const int column = X() + Step(direction);
    if (refusesTap(column)) {
        return;
    }
    if (QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get()) {
        camera->LeadCamera(direction);
    }
    World& world = *World::Instance();
    // From (4, 7) to the right these are (5, 7), (5, 8) and (5, 9): the ground next door, the cell
    // beside the body and the one above that.
    const Block b0 = world.GetBlock(column, Y());
    const Block b1 = world.GetBlock(column, Y() + 1);
    const Block b2 = world.GetBlock(column, Y() + 2);
    // A breakable block is punched if the cell above it is solid too, otherwise the player jumps
    // onto it; a crate counts as a punch either way.
    const bool isPunch = (b1.Solid() && b1.Breakable() && b2.Solid()) || b1.Type() == BlockType::Crate;
    if (checkQueuedAction(queuedMovement, direction, isPunch)) {
        return;
    }
    if (b1.Solid() && !b1.Breakable() && b2.Solid()) {
        return;
    }
    updateFacing(direction);
    if (isPunch) {
        previousMove = MoveType::Punch;
        startAction(punch(b1));
    } else if (b1.Solid() && !b2.Solid()) {
        movingToHeigherRow = true;
        previousMove = MoveType::Jump;
        startAction(jump(b1));
    } else if (b0.Solid()) {
        previousMove = MoveType::Jump;
        startAction(jump(b0));
    } else {
        previousMove = MoveType::Fall;
        const Block target = world.GetBlock(column, Y() - 1);
        const QGameManager* manager = QGameManager::Instance.Get();
        // A replayed tap is dropped if its landing row is below the lava, while a fresh tap may
        // still drop there. With LavaY at 3.5, row 3 is refused and row 4 accepted; a column
        // without solid ground counts as row 0.
        if (wasQueued && manager != nullptr &&
            static_cast<float>(landingRowBelow(target.X(), target.Y())) < manager->LavaY) {
            return;
        }
        startAction(fall(target, MoveType::Jump));
    }
    addToMoveHistory(direction);
    lastMoveTime = engine::Time::time();
    OnPlayerActionStart.Raise(previousMove);
}

// Row 0 is the floor of the map: a player standing there on air stays until the lava comes.
void QPlayer::FallInPlace() {
    if (!CanMove() || CurrentlyMoving() || World::Instance() == nullptr || Y() <= 0) {
        return;
    }
    // previousMove and the event say FallInPlace, but the routine gets Jump as its kind;
    // getAnimClipNames has no clips for FallInPlace.
    previousMove = MoveType::FallInPlace;
    startAction(fall(World::Instance()->GetBlock(X(), Y() - 1), MoveType::Jump));
    OnPlayerActionStart.Raise(MoveType::FallInPlace);
}

} // namespace game
