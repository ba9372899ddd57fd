#pragma once

#include "game/creatures/AgentAction.h"

#include <string_view>

namespace game::GroundEnemy {

// The ground enemy's idles: "Idle" or "IdleBlink" at its speed, 0.75 s of agent time.
class IdleNoBlinkAction : public IdleAction {
public:
    using IdleAction::IdleAction;
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "IdleNoBlinkAction"; }

protected:
    virtual std::string_view Clip() { return "Idle"; }
};

class IdleBlinkAction : public IdleNoBlinkAction {
public:
    using IdleNoBlinkAction::IdleNoBlinkAction;
    std::string_view ClassName() const override { return "IdleBlinkAction"; }

protected:
    std::string_view Clip() override { return "IdleBlink"; }
};

// Blinks or not by one draw of the shared generator.
class IdleRandomBlinkAction : public IdleNoBlinkAction {
public:
    using IdleNoBlinkAction::IdleNoBlinkAction;
    std::string_view ClassName() const override { return "IdleRandomBlinkAction"; }

protected:
    std::string_view Clip() override;
};

// A hop in place with the attack clips, right after the enemy noticed the player.
class AlertHopAction : public IdleAction {
public:
    using IdleAction::IdleAction;
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "AlertHopAction"; }
};

// Opens the alert check of the behaviour it belongs to.
class EnableAlertAction : public IdleAction {
public:
    // The behaviour owns this action, so it outlives every run of it.
    EnableAlertAction(QAgent& owner, AgentBehavior& behavior) : IdleAction(owner), behavior(&behavior) {}
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "EnableAlertAction"; }

    AgentBehavior* behavior;
};

// The crouch before a step.
class MoveAnticipationAction : public AgentAction {
public:
    explicit MoveAnticipationAction(QAgent& owner) : AgentAction(owner, ActionType::Move) {}
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "MoveAnticipationAction"; }
};

// The turn clip, with the facing flipped half-way through it.
class TurnAction : public AgentAction {
public:
    explicit TurnAction(QAgent& owner) : AgentAction(owner, ActionType::Turn) {}
    engine::Routine Perform() override;
    std::string_view ClassName() const override { return "TurnAction"; }
};

} // namespace game::GroundEnemy
