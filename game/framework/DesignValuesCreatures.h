#pragma once

#include "game/framework/RangedValue.h"
#include "game/world/HazardReq.h"

// Tuning of the player's moves, the grid-walking creatures and the powers of equipped critters.
namespace game::DesignValues {

namespace Player {
inline constexpr float MoveDuration = 0.3f;
inline constexpr float FallDurationPerBlock = 0.15f;
inline constexpr float PunchDuration = 0.3f;
inline constexpr float NotMovingThreshold = 0.2f;
inline constexpr float MoveQueueThreshold = 0.55f;
inline constexpr float DeathFromAboveThreshold = 150.0f;
inline constexpr float SlideInvincibleRatio = 1.0f;
inline constexpr float SlideInvincibleRemainder = 0.0f;
} // namespace Player

namespace Agent {
inline constexpr float PositionCorrectionDistance = 30.0f;
} // namespace Agent

namespace Critter {
inline constexpr float Scale = 0.75f;
inline constexpr float IdleDuration = 0.4f;
inline constexpr float MoveDuration = 0.4f;
inline constexpr float FallDurationPerBlock = 0.15f;
inline constexpr float JumpDurationPerBlock = 0.15f;
inline constexpr float BackHopDuration = 0.3f;
inline constexpr float FollowMoveDuration = 0.3f;
inline constexpr float CorrectPositionDuration = 0.3f;
inline constexpr int AlertRangeHorizontal = 3;
inline constexpr int AlertRangeVertical = 5;
inline constexpr int SafeRangeHorizontal = 8;
inline constexpr int SafeRangeVertical = 8;
inline constexpr float XOffsetPerSlot = 25.0f;
inline constexpr float FadePerSlot = 0.08f;
inline constexpr float MoveDelayInitial = 0.2f;
inline constexpr float MoveDelayPerSlot = 0.1f;
inline constexpr int HeadStartX = 2;
inline constexpr int HeadStartY = 3;
inline constexpr int MaxCritterSlots = 3;
inline constexpr float BaseSpeedModifier = 0.8f;
inline constexpr float AlertedSpeedModifier = 0.85f;
inline constexpr float FollowerSpeedModifier = 1.0f;
inline constexpr float JumpUpTweenRatio = 0.85f;
inline constexpr float Hangtime = 0.2f;

// The roll for a wild critter spawn: one draw on the shared generator, true three times in ten.
bool ChanceOfCritter();
} // namespace Critter

namespace GroundEnemy {
inline constexpr float Scale = 1.5f;
inline constexpr HazardReq SingleEnemyReq{2, 65};
inline constexpr HazardReq DoubleEnemyReq{3, 130};
inline constexpr float IdleDuration = 0.75f;
inline constexpr int AlertRangeHorizontal = 4;
inline constexpr int AlertRangeVertical = 5;
inline constexpr int SafeRangeHorizontal = 6;
inline constexpr int SafeRangeVertical = 6;
inline constexpr float MoveDuration = 0.5f;
inline constexpr float JumpDurationPerBlock = 0.1f;
inline constexpr float FallDurationPerBlock = 0.15f;
inline constexpr float CorrectPositionDuration = 0.25f;
inline constexpr float TurnSpeedModifier = 1.3f;
inline constexpr float AlertHopDuration = 0.3f;
inline constexpr float JumpUpTweenRatio = 0.85f;
inline constexpr float ApproachAttackingTintDuration = 0.13f;
inline constexpr float ApproachNormalTintDuration = 0.1f;
inline constexpr float JumpTweenDelay = 0.15f;
inline constexpr float Hangtime = 0.4f;

// The speed curve of ground enemies.
namespace Difficulty {
inline constexpr float InitialSpeed = 1.0f;
inline constexpr float BehaviorThreshold = 1.25f;
inline constexpr float MaximumSpeed = 1.3f;
} // namespace Difficulty
} // namespace GroundEnemy

namespace ProjectileEnemy {
inline constexpr HazardReq Req{1, 5};
inline constexpr float MoveDuration = 0.7f;
inline constexpr int MaxDistanceFromPlayer = 15;
inline constexpr int RowsBetweenTrains = 4;
inline constexpr int BlocksBetweenSlimesInTrain = 6;
inline constexpr int GuaranteeOffscreenYOffset = 10;
inline constexpr RangedValue ChanceOfSpawnOnHop{0.3f, 0.8f};
} // namespace ProjectileEnemy

namespace Gill {
inline constexpr float LavaBreatheTime = 3.0f;
} // namespace Gill

namespace Grumpybottom {
inline constexpr int BlockRadius = 2;
inline constexpr int PauseTime = 3;
} // namespace Grumpybottom

namespace InkEye {
inline constexpr float SlideTimeModifier = 0.75f;
} // namespace InkEye

namespace Blocky {
inline constexpr float PhaseModifier = 1.5f;
} // namespace Blocky

namespace AggroBear {
inline constexpr float PunchTimeModifier = 0.75f;
} // namespace AggroBear

namespace Zudododed {
inline constexpr float DifficultySpeedModifiers = 1.2f;
inline constexpr int DifficultyRowModifer = 50;
inline constexpr float ChanceOfCoinIncrease = 0.2f;
} // namespace Zudododed

namespace Mantis {
inline constexpr float MaxRadius = 5.0f;
inline constexpr float FullGrowTime = 1.0f;
} // namespace Mantis

namespace Zapkin {
inline constexpr float MaxRadius = 5.0f;
inline constexpr float FullGrowTime = 4.0f;
inline constexpr float DisableTime = 3.0f;
} // namespace Zapkin

} // namespace game::DesignValues
