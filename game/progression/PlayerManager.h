#pragma once

#include "game/player/PlayerTypes.h"
#include "game/progression/BitArray.h"
#include "game/progression/CatalogueTypes.h"
#include "game/progression/Mission.h"
#include "game/framework/OwnEvent.h"
#include "game/progression/Stats.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's profile (everything that survives a launch) and the game's hub of static events. The saved
// fields are plain public members in their saved order; the state of the current run is static beside them
// and never saved.
class PlayerManager {
public:
    // Callback types of the events.
    using HandleInventoryChange = void(std::int32_t value);
    using HandleSingleNutPickup = void(bool isMantisPickup);
    using HandleMissionComplete = void(const std::string& name, const MissionParameters& parameters);
    using HandleHeightChange = void(std::uint32_t height);
    using HandleTutorialHeightChange = void(std::uint32_t height);
    using HandlePlayerDeath = void(DeathType deathType);
    using HandlePlayerCharacterChange = void(PlayableCharacter character);
    using HandleHatChange = void(Hat hat);
    using HandleTreasureChange = void(Treasure treasure);
    using HandleBlockAction = void();
    using HandlePlayerAction = void();
    using HandleButtSlamEnemiesKilled = void(std::uint32_t count);
    using HandleCritterGet = void(Critter critter);
    using HandleCritterSlotUnlock = void();

    template <class Signature> using Own = OwnEvent<PlayerManager, Signature>;

    // A new profile: Tuskar owned and equipped, no hat, no critter, no slot, every counter at 0.
    PlayerManager();
    // The same defaults with an empty mission list and no draws of the random source, for a profile that
    // is read back from its record.
    struct WithoutRoster {};
    explicit PlayerManager(WithoutRoster);

    // The current profile, made with the defaults on first use.
    static PlayerManager& Instance();
    static std::shared_ptr<PlayerManager> SharedInstance();
    // Replaces the current profile as a whole (a loaded record); none installs a new profile.
    static void SetInstance(std::shared_ptr<PlayerManager> profile);
    // Whether a profile has been made or installed yet.
    static bool HasInstance();

    // Saved fields, in saved order.
    std::uint32_t CoinCount = 0;
    std::uint32_t StarCount = 0;
    std::uint32_t BestScore = 0;
    bool HasFinishedTutorial = false;
    bool HasSeenMissionTutorial = false;
    bool HasSeenCritterTutorial = false;
    bool HasSeenGrumpyBottomTutorial = false;
    bool HasSeenSlideUnderSlimeTutorial = false;
    bool HasRepairedTreasureTrove = false;
    bool HasRepairedLibrary = false;
    bool HasBeenGivenCatchACritterMission = false;
    std::int32_t DeathBySlimeProjectile = 3;
    Stats playerStats;
    std::vector<Treasure> UnlockedTreasure;
    std::vector<std::unique_ptr<Mission>> MissionList;
    std::array<std::int32_t, 3> CurrentMissionIndices{-1, -1, -1};
    PlayableCharacter activeCharacter = PlayableCharacter::Tuskar;
    std::array<Critter, 10> activeCritters{};
    std::int32_t CritterSlots = 0;
    Hat equippedHat = Hat::None;
    BitArray UnlockedCharacters;
    BitArray UnlockedCritters;
    BitArray UnlockedHats;

    // Per-run state, never saved.
    static inline bool Key = false;
    static inline std::uint32_t previousMapsHeightTravelled = 0;
    static inline std::uint32_t currentMapHeight = 0;
    // The world number of the run, 1 for the first map.
    static inline std::int32_t World = 0;
    static inline std::uint32_t BestScoreAtStart = 0;
    static inline bool HasSeenReviveThisRound = false;
    static inline bool CaughtCritterThisRun = false;
    static inline bool UsedEnergyDeflectorThisRun = false;
    static inline bool UsedShatterflameThisRun = false;
    static inline bool ShowMissions = false;

    // The lifetime counters of the current profile.
    static Stats& PlayerStats();

    // The run score in rows.
    static std::uint32_t TotalHeight();

    static constexpr std::string_view missionVersionKey = "goal-version";
    static constexpr std::int32_t missionVersion = 2;

    // Events raised only by the profile's own operations.
    static inline Own<HandleInventoryChange> OnCoinChange;
    static inline Own<HandleInventoryChange> OnStarChange;
    static inline Own<HandleInventoryChange> OnKeyChange;
    static inline Own<HandleSingleNutPickup> OnSingleNutPickup;
    static inline Own<HandleMissionComplete> OnMissionComplete;
    static inline Own<HandleHeightChange> OnHeightChange;
    static inline Own<HandleTutorialHeightChange> OnTutorialHeightChange;
    static inline Own<HandlePlayerDeath> OnPlayerDeath;
    static inline Own<HandlePlayerCharacterChange> OnPlayerCharacterChange;
    static inline Own<HandlePlayerCharacterChange> OnPlayerUnlocked;
    static inline Own<HandleHatChange> OnHatChange;
    static inline Own<HandleHatChange> OnHatUnlocked;
    static inline Own<HandleTreasureChange> OnTreasureUnlocked;

    // Open events: the world, the player and the creatures raise them directly.
    static inline EventFor<HandleBlockAction> OnBlockBreak;
    static inline EventFor<HandleBlockAction> OnTurretBreak;
    static inline EventFor<HandleBlockAction> OnCrystalBreak;
    static inline EventFor<HandleBlockAction> OnCrateBreak;
    static inline EventFor<HandleBlockAction> OnElevatorTaken;
    static inline EventFor<HandleBlockAction> OnSecretRoomEntered;
    static inline EventFor<HandleBlockAction> OnPortalTaken;
    static inline EventFor<HandlePlayerAction> OnZapkinTurretHack;
    static inline EventFor<HandlePlayerAction> OnInkSlideEnd;
    static inline EventFor<HandlePlayerAction> OnMantisMoveEnd;
    static inline EventFor<HandlePlayerAction> OnPlayerFall;
    static inline EventFor<HandlePlayerAction> OnPlayerLand;
    static inline EventFor<HandlePlayerAction> OnPlayerSlide;
    static inline EventFor<HandlePlayerAction> OnPlayerSlimeDodge;
    static inline EventFor<HandleButtSlamEnemiesKilled> OnButtSlamEnemiesKilled;
    static inline EventFor<HandleCritterGet> OnCritterGet;
    static inline EventFor<HandleCritterSlotUnlock> OnCritterSlotUnlock;

    // Coins, stars, the key, heights and the run.

    // Adds coins up to the wallet cap; raises OnCoinChange with the amount actually added.
    static void AddCoins(std::uint32_t value);
    // Spends coins (the balance stops at 0); raises OnCoinChange with minus the amount asked.
    static void SubtractCoins(std::uint32_t value);
    // The balance has reached the wallet cap.
    static bool AtMaxNuts();
    // 500 coins, or 2000 with the Strongbox treasure.
    static std::uint32_t WalletCap();
    // A completed mission's star.
    static void AddStar(const std::string& missionName, const MissionParameters& parameters);
    static void GiveKey();
    static void RemoveKey();
    // Records the row of the block the player now stands on (height is that row plus one).
    static void SetHeight(std::uint32_t height);
    // The start of a fresh run.
    static void ResetRunData();
    // The player steps through a portal.
    static void EnterPortal();
    // Brings the player back where it fell; fromAd marks the revive of the run as used.
    static void Revive(bool fromAd);

    // Unlocks, equipment, critter slots and treasures.

    static bool IsCharacterUnlocked(PlayableCharacter character);
    static int NumberOfUnlockedCharacters();
    static void UnlockCharacter(PlayableCharacter character);
    static void SetActiveCharacter(PlayableCharacter character);
    static PlayableCharacter ActiveCharacter();

    static bool IsHatUnlocked(Hat hat);
    static int NumberOfUnlockedHats();
    static void UnlockHat(Hat hat);
    static void EquipHat(Hat hat);
    static Hat CurrentEquippedHat();
    static bool IsHatEquipped(Hat hat);

    static bool IsCritterUnlocked(Critter critter);
    static int NumberOfUnlockedCritters();
    // The first catch of a critter.
    static void UnlockCritter(Critter critter);
    static bool IsCritterEquipped(Critter critter);
    static void EquipCritter(Critter critter, int slot);
    static void UnequipCritter(Critter critter);
    static Critter GetCritterInSlot(int slot);
    static int GetSlotForCritter(Critter critter);
    static bool IsSlotOccupied(int slot);
    // Opens one critter slot, up to three.
    static void IncrementCritterSlot();
    static void IncreaseCritterSlots(int to);
    // Brings the equipped critters beside the player when it is placed on a map.
    static void SpawnEquippedCritters(int x, int y, MoveDirection facing);
    static void ClearCritterSlots();

    static bool HasTreasure(Treasure treasure);
    static bool CanCollectTreasure(Treasure treasure);
    static void UnlockTreasure(Treasure treasure);
    // Grants a treasure whatever the stars.
    static void ForceUnlockTreasure(Treasure treasure);

    // Missions: the current three and the patch of stored lists.

    // Makes current the first group of three consecutive missions that holds an incomplete one; when
    // every group is complete the indices stay as they are.
    static void PopulateCurrentGoals();
    // The current missions start counting; nothing during the first-run tutorial.
    static void SubscribeToMissionEvents();
    static void UnsubscribeFromMissionEvents();
    // Renews once per store the incomplete missions of a list written by an older version of the game.
    static void PatchMissionList();

    // The mission, slam and slide side tutorials have all been seen.
    static bool CompletedSideTutorials();

    // The only way for other code to raise OnPlayerDeath.
    static void InvokeOnPlayerDeath(DeathType deathType);
    // Raises OnSingleNutPickup; callers add the coin first.
    static void DoNutPickupEvent(bool isMantisCollect);
    // Between scenes: drops the handlers of scene objects, keeping those of the seven events whose
    // subscribers remove themselves.
    static void ResetEvents();
};

} // namespace game
