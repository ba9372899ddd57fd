/*
 * Declares the ground enemy's behaviours, which differ in their queued actions and in two answers
 * the agent reads. IsIdle steers the next random choice: after an idle behaviour a move may
 * follow, otherwise an idle is due. CanAlertInterrupt tells checkForAlert whether it may look for
 * the player while actions are still queued.
 */
#pragma once

#include "game/creatures/AgentBehavior.h"

#include <string_view>

namespace game::GroundEnemy {

// Turns to the player, then hops in place.
class AlertHopBehavior : public AgentBehavior {
public:
    explicit AlertHopBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "AlertHopBehavior"; }
};

// Chosen by ChooseBehavior for an alerted ground enemy: it faces the player, then makes one move.
class AttackPlayerBehavior : public AgentBehavior {
public:
    explicit AttackPlayerBehavior(QAgent& owner);
    bool IsIdle() const override { return false; }
    std::string_view ClassName() const override { return "AttackPlayerBehavior"; }
};

// Turns and backs away; its alert check opens after the first step.
class DistanceFromPlayerBehavior : public AgentBehavior {
public:
    explicit DistanceFromPlayerBehavior(QAgent& owner);
    bool IsIdle() const override { return false; }
    bool CanAlertInterrupt() const override { return canAlertInterrupt_; }
    void SetCanAlertInterrupt(bool value) override { canAlertInterrupt_ = value; }
    std::string_view ClassName() const override { return "DistanceFromPlayerBehavior"; }

private:
    // Starts closed for each new object and is opened by the queued EnableAlertAction, so a
    // retreat has to be built anew to start closed again.
    bool canAlertInterrupt_ = false;
};

// Two plain idles and a closing blink; an alert may be noticed between them.
class Idle3BlinkLastBehavior : public AgentBehavior {
public:
    explicit Idle3BlinkLastBehavior(QAgent& owner);
    bool IsIdle() const override { return true; }
    bool CanAlertInterrupt() const override { return true; }
    std::string_view ClassName() const override { return "Idle3BlinkLastBehavior"; }
};

// One idle whose clip is drawn when the action runs, not when the behaviour is built.
class IdleSingleBehavior : public AgentBehavior {
public:
    explicit IdleSingleBehavior(QAgent& owner);
    bool IsIdle() const override { return true; }
    bool CanAlertInterrupt() const override { return true; }
    std::string_view ClassName() const override { return "IdleSingleBehavior"; }
};

// Three moves in a row, with the alert check open between them.
class Move3Behavior : public AgentBehavior {
public:
    explicit Move3Behavior(QAgent& owner);
    bool CanAlertInterrupt() const override { return true; }
    std::string_view ClassName() const override { return "Move3Behavior"; }
};

// A single move; BlockFall also uses it to replace a move whose target block fell away.
class MoveBehavior : public AgentBehavior {
public:
    explicit MoveBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "MoveBehavior"; }
};

class TurnBehavior : public AgentBehavior {
public:
    explicit TurnBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "TurnBehavior"; }
};

} // namespace game::GroundEnemy
