#pragma once

#include "game/progression/CatalogueTypes.h"

// Prices, mission goals, music and ambience levels, pause fades and treasure data.
namespace game::DesignValues {

namespace Costs {
inline constexpr int FirstCritterSlotUnlock = 750;
inline constexpr int SecondCritterSlotUnlock = 2000;
inline constexpr int BuySpin = 450;
inline constexpr int ElevatorPassCost = 50;
inline constexpr int KeyRingCost = 50;
} // namespace Costs

// Goals of the mission roster: counts, except the four times in seconds.
namespace Missions {
inline constexpr unsigned int Tier1RunBlocksCrushedGoal = 50;
inline constexpr unsigned int Tier1TotalClimbHeightGoal = 300;
inline constexpr unsigned int Tier1RunCratesGoal = 2;
inline constexpr unsigned int Tier1TotalElevatorsGoal = 3;
inline constexpr unsigned int Tier1RunPortalsGoal = 1;

inline constexpr unsigned int Tier2TotalBlocksCrushedGoal = 200;
inline constexpr unsigned int Tier2TotalSecretRoomsGoal = 1;
inline constexpr unsigned int Tier2TotalSlimeDodgesGoal = 10;
inline constexpr unsigned int Tier2TotalTurretsDestroyedGoal = 3;
inline constexpr unsigned int Tier2RunCoinsGoal = 50;
inline constexpr unsigned int Tier2RunCrystalsCrushedGoal = 20;

inline constexpr unsigned int Tier3RunBlocksCrushedGoal = 75;
inline constexpr unsigned int Tier3RunClimbHeightGoal = 125;
inline constexpr unsigned int Tier3RunCratesGoal = 6;
inline constexpr unsigned int Tier3TotalToadKillsGoal = 10;
inline constexpr unsigned int Tier3TotalSecretRoomsGoal = 3;
inline constexpr unsigned int Tier3RunSlimeDodgesGoal = 4;
inline constexpr unsigned int Tier3RunTurretsDestroyedGoal = 3;
inline constexpr unsigned int Tier3RunElevatorsGoal = 2;
inline constexpr unsigned int Tier3BlocksToFallWithoutDying = 6;
inline constexpr float Tier3TimeToBeatFirstEnv = 60.0f;

inline constexpr unsigned int Tier4TotalBlocksCrushedGoal = 500;
inline constexpr unsigned int Tier4TotalClimbHeightGoal = 1000;
inline constexpr unsigned int Tier4TotalCratesGoal = 25;
inline constexpr unsigned int Tier4RunToadKillsGoal = 4;
inline constexpr unsigned int Tier4RunSecretRoomsGoal = 2;
inline constexpr unsigned int Tier4RunCrystalsCrushedGoal = 60;
inline constexpr unsigned int Tier4DestroyTurretsQuicklyTurretsGoal = 2;
inline constexpr float Tier4DestroyTurretsQuicklyTimeGoal = 30.0f;
inline constexpr unsigned int Tier4RunClearEnv = 3;
inline constexpr float Tier4TimeToBeatFirstEnv = 45.0f;
inline constexpr unsigned int Tier4TotalCoinsWhilePirateGoal = 300;
inline constexpr unsigned int Tier4CoinsInASingleMantisMove = 5;
inline constexpr unsigned int Tier4BlocksInSingleInkSlideGoal = 6;

inline constexpr unsigned int Tier5RunBlocksCrushedGoal = 200;
inline constexpr unsigned int Tier5RunClimbHeightGoal = 250;
inline constexpr unsigned int Tier5RunCratesGoal = 15;
inline constexpr unsigned int Tier5TotalToadKillsGoal = 20;
inline constexpr unsigned int Tier5RunSlimeDodgesGoal = 15;
inline constexpr unsigned int Tier5TotalTurretsDestroyedGoal = 15;
inline constexpr unsigned int Tier5RunCoinsGoal = 150;
inline constexpr unsigned int Tier5RunElevatorsGoal = 4;
inline constexpr unsigned int Tier5PortalsToCarryKeyThrough = 2;
inline constexpr float Tier5TimeToBeatSecondEnv = 90.0f;
inline constexpr unsigned int Tier5SingleSlamToadsToKill = 2;
inline constexpr unsigned int Tier5PortalsToKeepFlameAliveThrough = 3;
} // namespace Missions

// Levels from 0 to 1 of the music and ambience channels.
namespace Volumes {
inline constexpr float MusicTitle = 1.0f;
inline constexpr float MusicCredits = 0.25f;
inline constexpr float MusicHub = 1.0f;
inline constexpr float MusicGameplay = 1.0f;
inline constexpr float MusicPaused = 0.2f;
inline constexpr float MusicResults = 0.4f;
inline constexpr float MusicSecret = 0.7f;
inline constexpr float AmbienceHub = 0.2f;
inline constexpr float AmbienceGameplay = 1.0f;
inline constexpr float AmbiencePaused = 0.04f;
} // namespace Volumes

// Seconds of the audio fades as the pause screen opens and closes.
namespace FadeDurations {
inline constexpr float Pause = 0.2f;
inline constexpr float Unpause = 0.2f;
} // namespace FadeDurations

namespace TreasureData {
inline constexpr unsigned int WalletSizeForStrongbox = 2000;
inline constexpr float DeliverySlipCrateChance = 0.1f;
inline constexpr float SlimeMoonSlowFactor = 0.75f;

// Stars at which a treasure can be collected; any value outside the catalogue needs the largest int, so it
// never can be.
int GetStarForTreasureUnlock(Treasure treasure);
} // namespace TreasureData

} // namespace game::DesignValues
