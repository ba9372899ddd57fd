#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class QAgent;
class AgentAction;

// A fixed, short list of actions that an agent queues in one go. Made afresh each time it is chosen.
class AgentBehavior {
public:
    enum class BehaviorType { Default = 0, Idle = 1, Random = 2 };
    using ActionList = std::vector<std::shared_ptr<AgentAction>>;

    explicit AgentBehavior(QAgent& owner) : agent(owner) {}
    virtual ~AgentBehavior() = default;
    AgentBehavior(const AgentBehavior&) = delete;
    AgentBehavior& operator=(const AgentBehavior&) = delete;

    virtual bool IsIdle() const { return false; }
    virtual bool CanAlertInterrupt() const { return false; }
    virtual void SetCanAlertInterrupt(bool) {}
    virtual const ActionList& Actions() const { return actions; }
    // The class name without its namespace, for the debug lines.
    virtual std::string_view ClassName() const = 0;

    QAgent& agent;
    BehaviorType type = BehaviorType::Default;

protected:
    template <class... Actions> void Queue() { (actions.push_back(std::make_shared<Actions>(agent)), ...); }

    ActionList actions;
};

// A request for a random choice; ChooseBehavior always replaces it.
class RandomBehavior : public AgentBehavior {
public:
    using AgentBehavior::AgentBehavior;
    std::string_view ClassName() const override { return "RandomBehavior"; }
};

class IdleBehavior : public AgentBehavior {
public:
    explicit IdleBehavior(QAgent& owner);
    bool IsIdle() const override { return true; }
    bool CanAlertInterrupt() const override { return true; }
    std::string_view ClassName() const override { return "IdleBehavior"; }
};

class Idle3Behavior : public AgentBehavior {
public:
    explicit Idle3Behavior(QAgent& owner);
    bool IsIdle() const override { return true; }
    bool CanAlertInterrupt() const override { return true; }
    std::string_view ClassName() const override { return "Idle3Behavior"; }
};

// A wild critter's first idles, which no alert interrupts.
class Idle3NoAlertBehavior : public Idle3Behavior {
public:
    using Idle3Behavior::Idle3Behavior;
    bool CanAlertInterrupt() const override { return false; }
    std::string_view ClassName() const override { return "Idle3NoAlertBehavior"; }
};

class MoveBehavior : public AgentBehavior {
public:
    explicit MoveBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "MoveBehavior"; }
};

// Faces the player and hops away from it: the agent's front is reversed while this is its behaviour.
class BackHopBehavior : public AgentBehavior {
public:
    explicit BackHopBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "BackHopBehavior"; }
};

class RunAwayBehavior : public AgentBehavior {
public:
    explicit RunAwayBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "RunAwayBehavior"; }
};

// Turns to the side it does not face, then steps.
class TurnAndMoveBehavior : public AgentBehavior {
public:
    explicit TurnAndMoveBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "TurnAndMoveBehavior"; }
};

class FallInPlaceBehavior : public AgentBehavior {
public:
    explicit FallInPlaceBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "FallInPlaceBehavior"; }
};

class CorrectPositionBehavior : public AgentBehavior {
public:
    explicit CorrectPositionBehavior(QAgent& owner);
    std::string_view ClassName() const override { return "CorrectPositionBehavior"; }
};

// Marks a critter follower, whose steps come from its replay of the player's.
class FollowPlayerBehavior : public AgentBehavior {
public:
    using AgentBehavior::AgentBehavior;
    bool IsIdle() const override { return false; }
    std::string_view ClassName() const override { return "FollowPlayerBehavior"; }
};

} // namespace game
