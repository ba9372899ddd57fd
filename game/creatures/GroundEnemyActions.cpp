/*
 * Implements the ground enemy's timed actions as routines that start a clip or move on the agent
 * and then wait for it to end. Waits on clips are divided by the shared speed modifier, so that
 * clip and wait stay in step when the speed changes.
 */
#include "game/creatures/GroundEnemyActions.h"

#include "game/creatures/AgentBehavior.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/Zub2RandomUtilities.h"

namespace game::GroundEnemy {

namespace {

constexpr std::string_view kAnticipationClip = "JumpAnticipation";

MoveDirection Flipped(MoveDirection facing) {
    return facing == MoveDirection::Left ? MoveDirection::Right : MoveDirection::Left;
}

} // namespace

engine::Routine IdleNoBlinkAction::Perform() {
    const float speed = QGroundEnemy::CurrentSpeedModifier();
    agent.SetClip(Clip(), false, speed);
    co_await KXTime::WaitForSeconds(DesignValues::GroundEnemy::IdleDuration / speed);
}

std::string_view IdleRandomBlinkAction::Clip() {
    return Zub2RandomUtilities::FiftyFifty() ? "IdleBlink" : "Idle";
}

engine::Routine AlertHopAction::Perform() {
    agent.CurrentlyMoving = true;
    // The hop lands where it began: FinishAction commits NextBlock, so it must name the current
    // block here. CurrentlyMoving, set above, keeps fallCheck from forcing another behaviour until
    // FinishAction clears it.
    agent.NextBlock = agent.CurrentBlock;
    const float speed = QGroundEnemy::CurrentSpeedModifier();
    float total = 0.0f;
    float jumpEnd = 0.0f;
    agent.Jump(total, jumpEnd, true);
    co_await KXTime::WaitForSeconds(SafeRatio(total, speed));
    agent.FinishAction();
}

engine::Routine EnableAlertAction::Perform() {
    // Until this has run, checkForAlert skips the behaviour while actions are still queued.
    behavior->SetCanAlertInterrupt(true);
    co_await engine::NextFrame{};
}

engine::Routine MoveAnticipationAction::Perform() {
    const float speed = QGroundEnemy::CurrentSpeedModifier();
    agent.SetClip(kAnticipationClip, false, speed);
    co_await KXTime::WaitForSeconds(SafeRatio(agent.ClipLength(kAnticipationClip), speed));
}

// The facing flips exactly half-way through the turn clip.
engine::Routine TurnAction::Perform() {
    // Starts at 0 because the base Turn leaves it untouched.
    float total = 0.0f;
    agent.Turn(total);
    co_await KXTime::WaitForSeconds(total * 0.5f);
    agent.UpdateFacing(Flipped(agent.Facing));
    co_await KXTime::WaitForSeconds(total * 0.5f);
}

} // namespace game::GroundEnemy
