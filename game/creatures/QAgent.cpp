/*
 * Runs an agent's life on the grid: a loop takes actions from a queue, runs them one at a time and
 * asks ChooseBehavior for more when the queue is empty. Beside that loop, LateUpdate calls
 * fallCheck, which can stop the loop and force a fall or a position correction. CurrentlyMoving is
 * the flag between the two: while it is set, fallCheck leaves the agent alone. Actions set
 * NextBlock, and FinishAction turns it into the agent's cell.
 */
#include "game/creatures/QAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/AgentAction.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/AgentWorld.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/ListExtensions.h"
#include "game/framework/QDebugManager.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QPortalManager.h"
#include "game/world/World.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace game {

QAgent::~QAgent() = default;

engine::skeleton::SkeletonAnimation* QAgent::Animator() const {
    return animator_.Get();
}

// Cell, body position and block snapshot are taken from the same x and y, so they agree before the
// loop starts.
void QAgent::Initialize(int x, int y, MoveDirection facing, int agentId) {
    actions.clear();
    SetCell(x, y);
    id = agentId;
    Facing = facing;
    Alerted = false;
    transform().SetPosition(World::WorldPosition(x, y));
    CurrentBlock = AgentWorld::GetBlock(x, y);
    updateXscaleToFacing();
    animator_ = GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
}

// A running loop is stopped first: two loops would double every draw and every step.
void QAgent::StartMovingRoutine() {
    LogRoutine("StartMovingRoutine");
    if (nextPositionRoutine.IsRunning()) {
        EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), nextPositionRoutine);
    }
    nextPositionRoutine = StartRoutine(nextPosition());
}

void QAgent::StopMovingRoutine() {
    LogRoutine("StopMovingRoutine");
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), nextPositionRoutine);
}

engine::Routine QAgent::nextPosition() {
    while (Alive) {
        ++ticksAlive;
        // Comes before the choice below, so that an agent that has just noticed the player picks
        // its alerted behaviour in this same pass. The check does not clear the queue, so with
        // actions left the change waits until they are done.
        checkForAlert();
        if (actions.empty()) {
            ChooseBehavior(std::make_shared<RandomBehavior>(*this));
        }
        if (actions.empty()) {
            co_return; // died while choosing
        }
        std::shared_ptr<AgentAction> next = actions.front();
        // Removed before it runs, so the queue holds only what is still to come.
        actions.pop_front();
        const engine::RoutineHandle running = SetAndPerformActionRoutine(std::move(next));
        co_await running;
        // Keeps the latest action that was not idle, which lets ChooseBehavior see a turn even
        // after an idle has followed it.
        if (CurrentAction != nullptr && !CurrentAction->IsIdle()) {
            LastMove = CurrentAction;
        }
        if (ShouldBeDestroyed()) {
            ReleaseAgent();
            co_return;
        }
    }
}

engine::RoutineHandle QAgent::SetAndPerformActionRoutine(std::shared_ptr<AgentAction> action) {
    // Shifts the history by one before the new action is recorded. The log line must come before
    // the move below, which empties the pointer.
    LastAction = CurrentAction;
    CurrentAction = action;
    LogAction("new", *action);
    actionRoutine = StartRoutine(AgentAction::Run(std::move(action)));
    return actionRoutine;
}

// Changes the record of the current action alone: it starts no routine and leaves LastAction as it
// was.
void QAgent::SetAction(std::shared_ptr<AgentAction> action) {
    CurrentAction = std::move(action);
    LogAction("*inserted*", *CurrentAction);
}

// Takes the agent out of its loop and starts the behaviour's first action directly. The loop is
// not restarted here, and further actions of the behaviour stay in the queue. A dead agent gets an
// empty queue from ChooseBehavior, so nothing starts.
void QAgent::ForceTemporarySingleActionBehavior(std::shared_ptr<AgentBehavior> behavior) {
    StopMovingRoutine();
    ChooseBehavior(std::move(behavior));
    if (actions.empty()) {
        return;
    }
    std::shared_ptr<AgentAction> first = actions.front();
    actions.pop_front();
    SetAndPerformActionRoutine(std::move(first));
}

// Replaces the queue with the actions of a behaviour. RandomBehavior is a request, not a plan: it
// is resolved here from the alert state and the recent actions, while other behaviours are taken
// as given. On a dead agent the queue stays empty, which nextPosition reads as its sign to end.
void QAgent::ChooseBehavior(std::shared_ptr<AgentBehavior> behavior) {
    actions.clear();
    if (!Alive) {
        return;
    }
    std::shared_ptr<AgentBehavior> chosen = behavior;
    if (Is<RandomBehavior>(behavior)) {
        if (Alerted) {
            if (dynamic_cast<QGroundEnemy*>(this) != nullptr) {
                chosen = std::make_shared<GroundEnemy::AttackPlayerBehavior>(*this);
            } else if (dynamic_cast<QCritter*>(this) != nullptr) {
                chosen = std::make_shared<RunAwayBehavior>(*this);
            } else {
                throw std::logic_error("Unhandled Agent type in ChooseBehavior");
            }
        } else {
            // A missing last action reads as not idle.
            bool allowIdle = false;
            bool allowMove = false;
            bool allowTurn = false;
            if (LastMove != nullptr && LastMove->IsTurn()) {
                // LastAction is the action before the one just finished. After an idle and then a
                // turn it is the idle, so only a move is left; after a move and then a turn both
                // choices stay open.
                allowIdle = !(LastAction != nullptr && LastAction->IsIdle());
                allowMove = true;
            } else {
                // Idling and moving alternate: an idle behaviour is followed by a move or turn,
                // anything else by an idle. An agent without a behaviour yet therefore begins with
                // an idle.
                const bool idle = Behavior != nullptr && Behavior->IsIdle();
                allowIdle = !idle;
                allowMove = idle;
                allowTurn = idle;
            }
            chosen = chooseRandomBehavior(allowIdle, allowMove, allowTurn);
        }
    }
    Behavior = chosen;
    if (QDebugManager::Current().LogAgentBehaviors) {
        WriteDebugLine(engine::Format("{0} {1} [{2}]:  chose new behavior: [{3}]", engine::Time::frameCount(),
                                      gameObject().name(), id, Behavior->ClassName()));
    }
    // Tests the behaviour that was asked for, not the one resolved from a random request. Clearing
    // the alert lets checkForAlert raise it anew once the retreat has opened its check.
    if (Is<GroundEnemy::DistanceFromPlayerBehavior>(behavior)) {
        Alerted = false;
    }
    for (const auto& action : Behavior->Actions()) {
        actions.push_back(action);
    }
}

// The base version ignores the turn permission and offers idle or move. ChooseBehavior permits at
// least one of these two, so the list it draws from is not empty.
std::shared_ptr<AgentBehavior> QAgent::chooseRandomBehavior(bool allowIdle, bool allowMove, bool) {
    std::vector<std::shared_ptr<AgentBehavior>> options;
    if (allowIdle) {
        options.push_back(std::make_shared<IdleBehavior>(*this));
    }
    if (allowMove) {
        options.push_back(std::make_shared<MoveBehavior>(*this));
    }
    return ListExtensions::RandomElement(options);
}

// Without a player nothing is too far.
bool QAgent::ShouldBeDestroyed() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        return false;
    }
    // The limit below the player is tighter than the one above. With the player on row 40, an
    // agent on row 29 is 11 below and goes, while one on row 60 is 20 above and stays; from row 61
    // it goes too.
    return std::abs(X() - player->X()) > MaxDistanceFromPlayer || player->Y() - Y() > MaxDistanceBelowPlayer ||
           std::abs(Y() - player->Y()) > MaxDistanceFromPlayer;
}

engine::Routine QAgent::Die(engine::Vector3, DeathType, DeathFromDirection) {
    // The action loop sees this at its next test of Alive, not at once.
    Alive = false;
    co_return;
}

void QAgent::checkForAlert() {
    // With an empty queue the check is open to any behaviour; with actions left, only to one that
    // allows the interruption.
    if (!actions.empty() && !(Behavior != nullptr && Behavior->CanAlertInterrupt())) {
        return;
    }
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || !player->Alive) {
        return;
    }
    // One call changes the state at most once: it raises the alert or clears it, with a separate
    // range test for each.
    if (!Alerted) {
        if (isWithinAlertRange()) {
            Alerted = true;
            QEffectsPool::CreateAlertFX(transform().position());
        }
        return;
    }
    if (isWithinSafeRange()) {
        Alerted = false;
    }
}

void QAgent::fallCheck() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (QPortalManager::InTransition || (player != nullptr && player->TransitioningToSecret)) {
        return;
    }
    World* world = World::Instance();
    // Reads the live grid because CurrentBlock is a snapshot that may still show a block that is
    // gone. A cell without a record counts as holding.
    const BlockData* record = world != nullptr ? world->GetBlockData(CurrentBlock.X(), CurrentBlock.Y()) : nullptr;
    if (record != nullptr && !record->Solid()) {
        if (Alive && !CurrentlyMoving) {
            ForceTemporarySingleActionBehavior(std::make_shared<FallInPlaceBehavior>(*this));
        }
        // Returns even when no fall was started, so an agent over a hole is not pulled back to its
        // column.
        return;
    }
    if (!Alive || CurrentlyMoving) {
        return;
    }
    // Only x is compared, so row 0 serves for any row.
    const float offset = std::abs(transform().position().x - World::WorldPosition(CurrentBlock.X(), 0).x);
    // Followers are left out because TargetPosition places them beside the column by their slot,
    // and correcting them would undo that offset.
    const bool corrects = dynamic_cast<QGroundEnemy*>(this) != nullptr ||
                          (dynamic_cast<QCritter*>(this) != nullptr && !Follower());
    if (offset > DesignValues::Agent::PositionCorrectionDistance && corrects) {
        ForceTemporarySingleActionBehavior(std::make_shared<CorrectPositionBehavior>(*this));
    }
}

// Ends a move by making NextBlock the agent's cell, so NextBlock must be right even for a move in
// place. Once CurrentlyMoving is cleared, the next fallCheck tests the new block.
void QAgent::FinishAction() {
    MoveToNextBlock();
    actionRoutine.Reset();
    CurrentlyMoving = false;
    CurrentMoveType = MoveType::None;
}

void QAgent::MoveToNextBlock() {
    // Over an empty cell the flail goes on, so a fall made of several steps does not start it
    // again.
    if (NextBlock.Solid()) {
        InFlail = false;
    }
    SetCell(NextBlock.X(), NextBlock.Y());
    CurrentBlock = NextBlock;
}

void QAgent::MoveTo(int x, int y) {
    SetCell(x, y);
    // Read from the world rather than taken from NextBlock, which keeps its old value.
    CurrentBlock = AgentWorld::GetBlock(x, y);
}

Block QAgent::GetInFrontBlockInDirection(MoveDirection direction) {
    // The direction's numeric value is the column step.
    return AgentWorld::GetBlock(X() + static_cast<int>(direction), Y());
}

Block QAgent::GetInFrontBlock() {
    MoveDirection direction = Facing;
    // A back hop travels against the facing, so its front block lies behind the agent.
    if (Is<BackHopBehavior>(Behavior)) {
        direction = Facing == MoveDirection::Left ? MoveDirection::Right : MoveDirection::Left;
    }
    return GetInFrontBlockInDirection(direction);
}

void QAgent::UpdateFacing(MoveDirection facing) {
    Facing = facing;
    updateXscaleToFacing();
}

void QAgent::updateXscaleToFacing() {
    // This is the engine component's own check, not the Alive field.
    if (!IsAlive()) {
        engine::Log::Info("null object in updateXscaleToFacing");
        return;
    }
    engine::Vector3 scale = transform().localScale();
    // The absolute value drops the old sign first, so setting the same facing twice does not flip
    // the body back.
    scale.x = std::abs(scale.x) * static_cast<float>(static_cast<int>(Facing));
    transform().SetLocalScale(scale);
}

void QAgent::LateUpdate() {
    fallCheck();
}

bool QAgent::LogBlockFall() {
    return QDebugManager::Current().LogAgentBlockFall;
}

void QAgent::WriteDebugLine(const std::string& line) {
    engine::Log::Info(line);
}

void QAgent::LogRoutine(std::string_view operation) const {
    if (QDebugManager::Current().LogAgentRoutines) {
        WriteDebugLine(engine::Format("{0} {1}", engine::Time::frameCount(), operation));
    }
}

void QAgent::LogAction(std::string_view kind, const AgentAction& action) const {
    if (!QDebugManager::Current().LogAgentActions) {
        return;
    }
    const std::string_view behavior = Behavior != nullptr ? Behavior->ClassName() : std::string_view("None");
    WriteDebugLine(engine::Format("{0} {1} [{2}]: behavior: [{3}] actions: [{4}] {5} action: [{6}]",
                                  engine::Time::frameCount(), gameObject().name(), id, behavior, actions.size(),
                                  kind, action.ClassName()));
}

} // namespace game
