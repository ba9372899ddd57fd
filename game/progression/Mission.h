#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The goal values of a mission as decimal texts; none for the kinds that have no goal value.
using MissionParameters = std::optional<std::vector<std::string>>;

// A goal worth one star, owned by the profile's mission list.
class Mission {
public:
    Mission(std::string name, std::int32_t tier, MissionParameters parameters)
        : Name(std::move(name)), Tier(tier), Parameters(std::move(parameters)) {}
    virtual ~Mission() = default;

    virtual bool IsComplete() const = 0;

    std::string Name;
    std::int32_t Tier = 0;
    // Whether this mission's handlers are attached; never saved.
    bool subscribed = false;
    MissionParameters Parameters;
    bool DEBUG_Complete = false;
};

// The kinds whose progress belongs to one run; a fresh run clears it.
class ISingleRunMission {
public:
    virtual ~ISingleRunMission() = default;
    virtual void Reset() = 0;
};

} // namespace game
