#pragma once

#include "game/progression/Mission.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game::MissionText {

// The description term of a kind: "Missions/" and its class name, with "_Single" for the singular text.
std::string Term(std::string_view className, bool single = false);

// A goal count as unsigned decimal text.
std::string Count(std::uint32_t value);
// A time in the float's shortest general text form (30.0 is "30").
std::string Time(float seconds);

// The one-entry parameters of the kinds with a single goal value.
MissionParameters Goal(std::uint32_t goal);

} // namespace game::MissionText
