/*
 * Performs an agent's single steps as coroutines. A moving action has the QAgent start the motion,
 * gets the travel and landing times back through total and jumpEnd, waits them out and calls
 * FinishAction. Travel times are divided by the agent's speed modifier, landing times are not.
 * CorrectPositionAction and FallInPlaceAction also start the agent's moving routine again
 * afterwards, except for followers, while the other actions leave what comes next to their caller.
 */
#include "game/creatures/AgentAction.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/AgentMovement.h"
#include "game/creatures/AgentWorld.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/creatures/QAgent.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"

namespace game {

namespace {

constexpr float kIdleTime = 0.4f;

// Plays the landing clip so that it fills the end time; nothing when there is none.
engine::Routine PlayEnd(QAgent& agent, std::string_view clip, float jumpEnd) {
    if (jumpEnd <= 0.0f) {
        co_return;
    }
    // The time scale is clip length over wanted time: a 0.6 second clip with a jumpEnd of 0.3
    // plays at scale 2.
    agent.SetClip(clip, false, SafeRatio(agent.ClipLength(clip), jumpEnd));
    co_await KXTime::WaitForSeconds(jumpEnd);
}

// A forced action restarts the loop it replaced; a follower runs none.
engine::Routine RestartLoop(QAgent& agent) {
    co_await engine::NextFrame{};
    agent.FinishAction();
    agent.StartMovingRoutine();
}

} // namespace

// The pointer is taken by value so that it lives in the coroutine's frame. Perform holds just a
// plain this, which would dangle if the agent dropped the action halfway.
engine::Routine AgentAction::Run(std::shared_ptr<AgentAction> action) {
    co_await action->Perform();
}

engine::Routine MoveAction::anticipate(bool doAnticipate) {
    if (dynamic_cast<QGroundEnemy*>(&agent) == nullptr || !doAnticipate) {
        co_return;
    }
    auto anticipation = std::make_shared<GroundEnemy::MoveAnticipationAction>(agent);
    // The anticipation stands in as the agent's current action while it runs, and this move is put
    // back afterwards. shared_from_this needs the move to be owned by a shared_ptr, as those made
    // by AgentBehavior's Queue are.
    agent.SetAction(anticipation);
    co_await Run(anticipation);
    agent.SetAction(shared_from_this());
}

engine::Routine MoveAction::Perform() {
    QAgent& a = agent;
    auto* enemy = dynamic_cast<QGroundEnemy*>(&a);
    a.CurrentlyMoving = true;
    // False only when the previous action was also a move and the behaviour is a Move3Behavior, so
    // a chain of steps winds up once, before its first.
    const bool doAnticipate = !(a.LastAction != nullptr && a.LastAction->IsMove() &&
                                Is<GroundEnemy::Move3Behavior>(a.Behavior));
    const Block front = a.GetInFrontBlock();
    a.NextBlock = a.CurrentBlock;
    const float speed = a.GetSpeedModifier();
    float total = 0.0f;
    float jumpEnd = 0.0f;
    bool doJumpEnd = false;

    if (AgentMovement::WalkBlock(a, front)) {
        co_await anticipate(doAnticipate);
        // An alerted ground enemy hops along level ground with the attack argument set, whatever
        // DoAttack says. doJumpEnd stays false here, so no landing clip follows.
        if (enemy != nullptr && a.Alerted) {
            a.Jump(total, jumpEnd, true);
        } else {
            a.Walk(total);
        }
    } else if (AgentMovement::JumpBlock(a, front)) {
        co_await anticipate(doAnticipate);
        a.Jump(total, jumpEnd, DoAttack);
        doJumpEnd = true;
    } else if (AgentMovement::FallBlock(a, front)) {
        co_await anticipate(doAnticipate);
        a.Fall(total, jumpEnd, DoAttack);
        doJumpEnd = true;
    } else if (enemy != nullptr) {
        // No step is possible, so a new behaviour is chosen instead; total stays 0 and there is no
        // travel to wait for.
        if (a.Alerted) {
            a.ChooseBehavior(std::make_shared<GroundEnemy::DistanceFromPlayerBehavior>(a));
        } else {
            a.ChooseBehavior(std::make_shared<GroundEnemy::TurnBehavior>(a));
            if (auto* skeleton = a.Animator()) {
                // A mix time of 0 drops the running clip at once instead of blending it out.
                skeleton->state().SetEmptyAnimation(0, 0.0f);
            }
        }
    } else {
        a.ChooseBehavior(std::make_shared<TurnAndMoveBehavior>(a));
    }

    if (DoAttack && enemy != nullptr) {
        enemy->ApproachAttackingTint(DesignValues::GroundEnemy::ApproachAttackingTintDuration);
    }
    // total holds the time at speed 1: 0.6 seconds at speed 2 waits 0.3.
    co_await KXTime::WaitForSeconds(SafeRatio(total, speed));
    // The move counts as finished before the landing clip, but a caller awaiting Run still waits
    // until that clip has ended.
    a.FinishAction();
    // Without an end time there is no end clip to fit (a clip the skeleton lacks).
    if (doJumpEnd) {
        co_await PlayEnd(a, DoAttack ? QGroundEnemy::JumpAttackEndClip : QAgent::JumpEndClip, jumpEnd);
    }
    if (DoAttack && enemy != nullptr) {
        enemy->ApproachNormalTint(DesignValues::GroundEnemy::ApproachNormalTintDuration);
    }
}

engine::Routine IdleAction::Perform() {
    const float speed = agent.GetSpeedModifier();
    // The scale fits the clip into kIdleTime and is then multiplied by the speed, while the wait
    // is divided by it, so both end together: at speed 2 the pause lasts 0.2 seconds. The speed
    // must not be zero, as it divides directly.
    agent.SetClip("Idle", false, agent.GetEqualAnimTimeScale({"Idle"}, kIdleTime) * speed);
    co_await KXTime::WaitForSeconds(kIdleTime / speed);
}

engine::Routine FaceLeftAction::Perform() {
    agent.UpdateFacing(MoveDirection::Left);
    // A turn takes one frame, so the action after it starts no earlier than the next.
    co_await engine::NextFrame{};
}

engine::Routine FaceRightAction::Perform() {
    agent.UpdateFacing(MoveDirection::Right);
    co_await engine::NextFrame{};
}

engine::Routine FaceRandomAction::Perform() {
    agent.UpdateFacing(Zub2RandomUtilities::FiftyFifty() ? MoveDirection::Left : MoveDirection::Right);
    co_await engine::NextFrame{};
}

engine::Routine FaceTowardsPlayerAction::Perform() {
    const QPlayer* player = QPlayer::Instance.Get();
    // Without a player, or with one at exactly the same X, the agent faces right.
    const bool left = player != nullptr && player->X() < agent.X();
    agent.UpdateFacing(left ? MoveDirection::Left : MoveDirection::Right);
    co_await engine::NextFrame{};
}

engine::Routine FaceAwayFromPlayerAction::Perform() {
    const QPlayer* player = QPlayer::Instance.Get();
    // A player to one side gives a clear direction. With none, or one at the same X, the agent
    // takes a side it can jump to, trying left first, and failing that the opposite of the
    // player's facing.
    if (player != nullptr && player->X() != agent.X()) {
        agent.UpdateFacing(player->X() < agent.X() ? MoveDirection::Right : MoveDirection::Left);
    } else if (AgentMovement::JumpBlock(agent, MoveDirection::Left)) {
        agent.UpdateFacing(MoveDirection::Left);
    } else if (AgentMovement::JumpBlock(agent, MoveDirection::Right)) {
        agent.UpdateFacing(MoveDirection::Right);
    } else if (player != nullptr) {
        const MoveDirection away = QInputManager::GetOppositeDirection(player->Facing);
        // With no opposite direction to take, the agent keeps its present facing.
        if (away != MoveDirection::None) {
            agent.UpdateFacing(away);
        }
    }
    co_await engine::NextFrame{};
}

engine::Routine CorrectPositionAction::Perform() {
    QAgent& a = agent;
    a.CurrentlyMoving = true;
    const float speed = a.GetSpeedModifier();
    float total = 0.0f;
    float jumpEnd = 0.0f;
    a.Jump(total, jumpEnd, false);
    co_await KXTime::WaitForSeconds(SafeRatio(total, speed));
    a.FinishAction();
    if (a.Follower()) {
        a.FinishAction();
        co_return;
    }
    co_await RestartLoop(a);
}

engine::Routine FallInPlaceAction::Perform() {
    QAgent& a = agent;
    auto* enemy = dynamic_cast<QGroundEnemy*>(&a);
    a.CurrentlyMoving = true;
    const float speed = a.GetSpeedModifier();
    if (enemy != nullptr) {
        enemy->ApproachNormalTint(DesignValues::GroundEnemy::ApproachNormalTintDuration);
    }
    // Y grows upwards, so this is the cell directly below.
    a.NextBlock = AgentWorld::GetBlock(a.CurrentBlock.X(), a.CurrentBlock.Y() - 1);
    float total = 0.0f;
    float jumpEnd = 0.0f;
    a.FallSingle(total, jumpEnd, true);
    co_await KXTime::WaitForSeconds(SafeRatio(total, speed));
    // The landing clip needs a solid cell to land on, and a ground enemy in its flail skips it.
    if (a.NextBlock.Solid() && !(enemy != nullptr && a.InFlail)) {
        co_await PlayEnd(a, QAgent::JumpEndClip, jumpEnd);
    }
    if (a.Follower()) {
        a.FinishAction();
        co_return;
    }
    co_await engine::NextFrame{};
    // The action is finished before the loop starts again, in the same order as in RestartLoop.
    a.FinishAction();
    if (QDebugManager::Current().LogAgentRoutines) {
        engine::Log::Info(engine::Format("{0} FallInPlaceAction: StartMovingRoutine", engine::Time::frameCount()));
    }
    a.StartMovingRoutine();
}

engine::Routine MoveToAction::Perform() {
    QAgent& a = agent;
    a.CurrentlyMoving = true;
    const float speed = a.GetSpeedModifier();
    float total = 0.0f;
    float jumpEnd = 0.0f;
    // From cell (3, 5), a target of (4, 5) or (4, 6) is a jump, (3, 4) a straight drop and (4, 4)
    // a fall to the side. A target two or more rows lower starts no motion and leaves total at 0.
    if (a.NextBlock.Y() >= a.CurrentBlock.Y()) {
        a.Jump(total, jumpEnd, false);
    } else if (a.NextBlock.Y() == a.CurrentBlock.Y() - 1) {
        if (a.NextBlock.X() == a.CurrentBlock.X()) {
            a.FallSingle(total, jumpEnd, true);
        } else {
            a.Fall(total, jumpEnd, false);
        }
    }
    co_await KXTime::WaitForSeconds(SafeRatio(total, speed));
    if (a.NextBlock.Solid()) {
        // Unlike PlayEnd, this sets the landing clip even without an end time, at its natural
        // speed and with no wait.
        const float scale = jumpEnd != 0.0f ? SafeRatio(a.ClipLength(QAgent::JumpEndClip), jumpEnd) : 1.0f;
        a.SetClip(QAgent::JumpEndClip, false, scale);
        if (jumpEnd > 0.0f) {
            co_await KXTime::WaitForSeconds(jumpEnd);
        }
    }
    a.FinishAction();
    if (a.CurrentBlock.Solid()) {
        // Queued rather than set, so the landing clip plays out before the idle loop begins.
        a.QueueClip("Idle", true, a.GetSpeedModifier());
    }
}

} // namespace game
