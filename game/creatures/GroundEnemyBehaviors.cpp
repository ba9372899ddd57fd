/*
 * Builds the ground enemy's behaviours, each of which is a fixed list of actions filled in by its
 * constructor. ChooseBehavior later copies that list into the agent's queue, where the actions run
 * in the order given here.
 */
#include "game/creatures/GroundEnemyBehaviors.h"

#include "game/creatures/AgentAction.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/QAgent.h"

#include <memory>

namespace game::GroundEnemy {

AlertHopBehavior::AlertHopBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<FaceTowardsPlayerAction, AlertHopAction>();
}

AttackPlayerBehavior::AttackPlayerBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<FaceTowardsPlayerAction>();
    // Pushed by hand because this action needs an argument besides the owner, which Queue does not
    // take.
    actions.push_back(std::make_shared<MoveAction>(owner, true));
}

DistanceFromPlayerBehavior::DistanceFromPlayerBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<TurnAction, MoveAction>();
    // Its place in the list sets when alerts open: after the turn and the first move, with two
    // moves still to come.
    actions.push_back(std::make_shared<EnableAlertAction>(owner, *this));
    Queue<MoveAction, MoveAction>();
}

Idle3BlinkLastBehavior::Idle3BlinkLastBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<IdleNoBlinkAction, IdleNoBlinkAction, IdleBlinkAction>();
}

IdleSingleBehavior::IdleSingleBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<IdleRandomBlinkAction>();
}

Move3Behavior::Move3Behavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<MoveAction, MoveAction, MoveAction>();
}

MoveBehavior::MoveBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<MoveAction>();
}

TurnBehavior::TurnBehavior(QAgent& owner) : AgentBehavior(owner) {
    Queue<TurnAction>();
}

} // namespace game::GroundEnemy
