#pragma once

#include "game/world/HazardReq.h"

// Tuning of the hazard blocks and incoming blocks, with the rows and worlds where each kind unlocks.
namespace game::DesignValues {

namespace Brittle {
inline constexpr HazardReq Req{1, 20, Environment::Forest};
inline constexpr float PreRumbleTime = 0.5f;
inline constexpr float RumbleTime = 0.5f;
inline constexpr float PreBreakTime = 0.3f;
inline constexpr float BrokenTime = 2.0f;
} // namespace Brittle

namespace Phase {
inline constexpr HazardReq Req{1, 20, Environment::Desert};
inline constexpr float SolidTime = 3.0f;
inline constexpr float TelegraphTime = 1.5f;
inline constexpr float PassThroughTime = 1.5f;
} // namespace Phase

namespace Mine {
inline constexpr HazardReq Req{3, 150};
inline constexpr float TelegraphTime = 2.0f;
} // namespace Mine

namespace FourWayTurret {
inline constexpr HazardReq Req{3, 110};
inline constexpr float TelegraphTime = 0.75f;
inline constexpr float OffTime = 3.0f;
inline constexpr float OnTime = 0.75f;
inline constexpr int MinSpacing = 5;
inline constexpr float ChancePerkMultiplier = 0.5f;
} // namespace FourWayTurret

namespace SpinnerTurret {
inline constexpr HazardReq Req{1, 20, Environment::Underground};
inline constexpr float RotationSpeed = 30.0f;
inline constexpr float ChancePerkMultiplier = 0.5f;
inline constexpr int NumberOfJets = 1;
} // namespace SpinnerTurret

namespace IncomingBlock {
inline constexpr HazardReq Req{2, 50};
inline constexpr float HazardTelegraphTime = 2.0f;
inline constexpr float HelperTelegraphTime = 0.25f;
inline constexpr float LandTime = 0.75f;
inline constexpr float PercentToAddToWorld = 0.9f;
inline constexpr float HangTimeBeforeActuallySpawning = 0.5f;
inline constexpr float maxTimeBetweenIncomnigHazard = 5.0f;
inline constexpr float minTimeBetweenIncomnigHazard = 2.5f;
inline constexpr unsigned int rowsBetweenMaxAndMinTimes = 100;

// Seconds between incoming hazard blocks at a run height: none come below the unlock row (the largest
// float), then the wait shrinks from the longest to the shortest over rowsBetweenMaxAndMinTimes rows.
float GetTimeForIncomingBlock(unsigned int rows);
} // namespace IncomingBlock

} // namespace game::DesignValues
