#pragma once

#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <memory>
#include <vector>

namespace game::MissionRoster {

using MissionList = std::vector<std::unique_ptr<Mission>>;

// The 48 missions of a new profile, in construction order, five tiers of 5, 8, 10, 12 and 13.
MissionList Build();

// Orders a new roster inside each tier: each mission gets the key r + 2 × Tier, with r drawn from the
// engine's random source in [0, 1], and a stable sort by key keeps equal keys in construction order.
void Order(MissionList& missions);

// The roster of a new profile: built, then ordered.
MissionList NewRoster();

// What the list patch puts in place of an incomplete mission: a new mission with the goal values of the
// current roster, or none when no renewal rule of its tier matches it.
std::unique_ptr<Mission> Renewal(const Mission& mission);

// How every mission kind is kept in the profile record.
std::vector<MissionRecordKind> RecordKinds();

} // namespace game::MissionRoster
