#pragma once

#include "engine/core/Vector.h"
#include "game/framework/RangedValue.h"
#include "game/framework/SeededRandom.h"

// Tuning of worlds and their generation: sizes, rows, fluff, elevators, lava, block motion, bonus areas,
// patches and crates.
namespace game::DesignValues {

inline constexpr int MinWorldWidth = 300;
inline constexpr int MaxWorldWidth = 320;
inline constexpr int MinWorldHeight = 60;
inline constexpr int MaxWorldHeight = 100;
inline constexpr float MinSingleSlopeLeftSlope = 0.7f;
inline constexpr float MinSingleSlopeRightSlope = 0.7f;
inline constexpr int SecretRoomPoolSize = 10;
inline constexpr RandomRangedInt RowSize{6, 8};
inline constexpr float ChanceOfFluffCoin = 0.2f;
inline constexpr RangedValue ChanceForFluff{0.7f, 0.85f};
inline constexpr RandomRangedInt MinFluffBlockHeight{1, 3};
inline constexpr RandomRangedInt MaxFluffBlockHeight{2, 4};
inline constexpr int MaxPortalRowFluffBlockHeight = 2;
inline constexpr int SecretRoomWidth = 75;
inline constexpr int SecretRoomHeight = 60;
inline constexpr float LavaSpeedOffScren = 2.5f;
inline constexpr float LavaSpeedOnScreen = 1.8f;
inline constexpr int LavaMaxDistance = 12;
inline constexpr float CameraPushLineScreenPercent = 0.45f;
inline constexpr float PercentOfBreakTimeBlockActuallyBreaks = 0.5f;
inline constexpr float BreakInterruptThreshold = 0.4f;
inline constexpr RangedValue ElevatorMoveHeight{10, 20};
inline constexpr RangedValue ElevatorMoveHeightSecretRoom{7, 20};
inline constexpr RangedValue ElevatorPassMoveHeight{18, 32};
inline constexpr float ElevatorMoveDuration = 0.1f;
inline constexpr float BlockShakeDuration = 0.25f;
inline constexpr engine::Vector3 BlockShakeRotateStrength{0, 0, 10};
inline constexpr int BlockShakeRotateVibrato = 20;
inline constexpr int BlockShakeRotateRandomness = 90;
inline constexpr engine::Vector3 BlockShakePositionStrength{10, 0, 0};
inline constexpr int BlockShakePositionVibrato = 10;
inline constexpr int BlockShakePositionRandomness = 0;
inline constexpr float BlockFallDelayTime = 0.05f;
inline constexpr float BlockFallDuration = 0.15f;
inline constexpr unsigned int InitialWalletSize = 500;

// Solid layers of a block on a simple bonus path: 3 (20 %), 2 (30 %) or 1 (50 %); one draw.
int RandomBlockSolidLayers(SeededRandom& random);
// Solid layers of a crate: 2 (35 %) or 1; one draw.
int RandomCrateSolidLayers(SeededRandom& random);

namespace BonusArea {
inline constexpr float MaxChanceOfBonusArea = 0.75f;
inline constexpr float MinChanceOfBonusArea = 0.5f;
inline constexpr int MaxModuleDepthBetweenBonusAreasOnWorldEdge = 3;
inline constexpr int MaxWidth = 5;
inline constexpr int MinItemXOffset = 4;
inline constexpr float ChanceOfCoin = 0.5f;
inline constexpr float MinHeightPercentForSpecialSecretDoorBehavior = 0.8f;

// The weights of the bonus item pick.
namespace BonusItem {
inline constexpr float ChanceOfCrate = 0.6f;
inline constexpr float ChanceOfSecretRoom = 0.2f;
inline constexpr float ChanceOfSecretRoomNearPortal = 1.2f;
inline constexpr float ChanceOfElevator = 0.3f;
} // namespace BonusItem

// Height of a bonus path's block stack: half the time 0, 1 or 2 (a second draw), else 3.
int BlockHeight(SeededRandom& random);
// 1 (20 %) or 2; one draw.
int CrateStackHeight(SeededRandom& random);
} // namespace BonusArea

namespace Patch {
inline constexpr float ChanceOfZigZagInflectionPatch = 0.6f;
inline constexpr float ChanceOfSinglePathEntrancePatch = 0.3f;
inline constexpr float ChanceOfJunctionPatch = 0.5f;
inline constexpr int MaxPatchLength = 8;
inline constexpr int ZigZagMaxFlatPatchRange = 3;
inline constexpr int SinglePathMaxFlatPatchRange = 2;
} // namespace Patch

// Coin bursts of broken crates.
namespace Crate {
inline constexpr RandomRangedValue NumCoins{4, 7};
inline constexpr RandomRangedValue CoinSprayHeight{128, 192};
inline constexpr float CoinSprayDelay = 0.2f;
inline constexpr float CoinSprayDuration = 0.5f;

// 50 to 199, on the shared generator.
int CoinSprayXRange();
// 20 to 199, on the shared generator.
int CoinSprayYRange();
// The flight offset of one burst coin: draws the x range, a sign, the y range and a second sign, in that
// order; z is 0.
engine::Vector3 RandomCoinDirection();
} // namespace Crate

} // namespace game::DesignValues
