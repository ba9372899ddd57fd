#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <string_view>

namespace game {

class QAgent;
class AgentBehavior;

// One timed step of an agent, run as a routine of the agent. Every action is a fresh object of one behaviour.
class AgentAction : public std::enable_shared_from_this<AgentAction> {
public:
    enum class ActionType { None = 0, Idle = 1, Move = 2, Turn = 3 };

    AgentAction(QAgent& owner, ActionType actionType) : agent(owner), type_(actionType) {}
    virtual ~AgentAction() = default;
    AgentAction(const AgentAction&) = delete;
    AgentAction& operator=(const AgentAction&) = delete;

    virtual bool IsIdle() const { return type_ == ActionType::Idle; }
    virtual bool IsMove() const { return type_ == ActionType::Move; }
    virtual bool IsTurn() const { return type_ == ActionType::Turn; }
    virtual engine::Routine Perform() = 0;
    // The class name without its namespace, for the debug lines.
    virtual std::string_view ClassName() const = 0;

    ActionType type() const { return type_; }

    // Runs the action's steps, keeping the action alive for as long as they run.
    static engine::Routine Run(std::shared_ptr<AgentAction> action);

    QAgent& agent;

private:
    ActionType type_;
};

#define GAME_AGENT_ACTION(Name, Kind)                                                                        \
    class Name : public AgentAction {                                                                          \
    public:                                                                                                    \
        explicit Name(QAgent& owner) : AgentAction(owner, ActionType::Kind) {}                                 \
        engine::Routine Perform() override;                                                                    \
        std::string_view ClassName() const override { return #Name; }                                          \
    }

// The step forward: a walk, a jump up or a fall over the edge, whichever the grid allows, in that order.
class MoveAction : public AgentAction {
public:
    explicit MoveAction(QAgent& owner, bool doAttack = false) : AgentAction(owner, ActionType::Move), DoAttack(doAttack) {}
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "MoveAction"; }

    bool DoAttack = false;

private:
    engine::Routine anticipate(bool doAnticipate);
};

// An idle pause of the agent's "Idle" clip.
class IdleAction : public AgentAction {
public:
    explicit IdleAction(QAgent& owner) : AgentAction(owner, ActionType::Idle) {}
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "IdleAction"; }
};

GAME_AGENT_ACTION(FaceLeftAction, Turn);
GAME_AGENT_ACTION(FaceRightAction, Turn);
GAME_AGENT_ACTION(FaceRandomAction, Turn);
GAME_AGENT_ACTION(FaceTowardsPlayerAction, Turn);
GAME_AGENT_ACTION(FaceAwayFromPlayerAction, Turn);
// A short hop back onto the centre of the agent's own block.
GAME_AGENT_ACTION(CorrectPositionAction, Turn);
// A drop of one row into the hole under the agent.
GAME_AGENT_ACTION(FallInPlaceAction, None);
// A follower's step to the cell its replay put into NextBlock.
GAME_AGENT_ACTION(MoveToAction, Move);

} // namespace game
