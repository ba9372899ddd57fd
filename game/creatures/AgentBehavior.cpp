/*
 * Fills each behaviour's action list in its constructor, in the order of Queue's template
 * arguments. Turns stand before MoveAction because a move reads the block in front only when it is
 * performed.
 */
#include "game/creatures/AgentBehavior.h"

#include "game/creatures/AgentAction.h"
#include "game/creatures/QAgent.h"

namespace game {

IdleBehavior::IdleBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<IdleAction>();
}

Idle3Behavior::Idle3Behavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<IdleAction, IdleAction, IdleAction>();
}

MoveBehavior::MoveBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<FaceRandomAction, MoveAction>();
}

BackHopBehavior::BackHopBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<FaceTowardsPlayerAction, MoveAction>();
}

RunAwayBehavior::RunAwayBehavior(QAgent& owner) : AgentBehavior(owner) {
    // The direction is worked out when the turn runs, so it follows where the player is then, not
    // where it was when the behaviour was made.
    Queue<FaceAwayFromPlayerAction, MoveAction>();
}

// The side is decided by the facing when the behaviour is made.
TurnAndMoveBehavior::TurnAndMoveBehavior(QAgent& owner) : AgentBehavior(owner) {
    if (owner.Facing == MoveDirection::Left) {
        Queue<FaceRightAction, MoveAction>();
    } else {
        Queue<FaceLeftAction, MoveAction>();
    }
}

FallInPlaceBehavior::FallInPlaceBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<FallInPlaceAction>();
}

CorrectPositionBehavior::CorrectPositionBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<CorrectPositionAction>();
}

} // namespace game
