#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The goal values of a mission as decimal texts; none for the kinds that have no goal value.
using MissionParameters = std::optional<std::vector<std::string>>;

// A goal worth one star, owned by the profile's mission list. It listens to the profile's events while it
// is subscribed, keeps its own progress and, when its condition first holds, awards its star.
class Mission {
public:
    Mission(std::string name, std::int32_t tier, MissionParameters parameters)
        : Name(std::move(name)), Tier(tier), Parameters(std::move(parameters)) {}
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    virtual bool IsComplete() const = 0;
    // Progress in percent for the library screen.
    virtual float PercentComplete() const = 0;
    // Progress text for the goals panel, or the empty text.
    virtual std::string FormattedCompletion() const = 0;
    // Logs, detaches the handlers and adds the star.
    virtual void onMissionComplete();
    // Attach one handler per event heard; nothing when complete or already subscribed.
    virtual void SubscribeToEvents() = 0;
    // Detach them again; nothing unless subscribed.
    virtual void UnsubscribeFromEvents() = 0;

    bool Complete() const { return IsComplete(); }
    // Awards the star without touching the kind's own state, so the mission stays as it was.
    void DEBUG_CompleteMission();

    // Handlers of a mission that no longer exists are skipped by the events it was attached to.
    std::weak_ptr<const void> LifeToken() const { return life_; }

    std::string Name;
    std::int32_t Tier = 0;
    // Whether this mission's handlers are attached; never saved.
    bool subscribed = false;
    MissionParameters Parameters;
    bool DEBUG_Complete = false;

protected:
    // The common test of SubscribeToEvents: false when complete or subscribed, else marks it subscribed.
    bool BeginSubscription();
    // The common test of UnsubscribeFromEvents: false unless subscribed, else clears the mark.
    bool EndSubscription();
    // The test every handler ends with.
    void CompleteIfDone();

    // The counted style: (counter × 100) formed in unsigned 32-bit arithmetic, then divided as floats.
    static float CountedPercent(std::uint32_t counter, std::uint32_t goal);
    // "{0}/{1}" of counter and goal.
    static std::string CountedCompletion(std::uint32_t counter, std::uint32_t goal);
    // The done-or-not style: 100 or 0.
    static float DonePercent(bool done) { return done ? 100.0f : 0.0f; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<const char>('\0');
};

// The kinds whose progress belongs to one run; a fresh run clears it.
class ISingleRunMission {
public:
    virtual ~ISingleRunMission() = default;
    virtual void Reset() = 0;
};

} // namespace game
