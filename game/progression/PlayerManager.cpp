/*
 * Holds the operations on the current player profile: coins, stars, run height, unlocks, equipment
 * and treasures. One shared profile sits behind Instance(), while the state of the current run
 * lives in statics that ResetRunData puts back. A typical operation checks its precondition,
 * changes the profile or run state, then raises a static event and, where the change must last,
 * asks for a save. Saves take two routes, a request through QDataLoader for frequent changes and a
 * forced SaveLoadManager::Save for rare ones. Height flows from SetHeight into the row count of
 * the current map, and EnterPortal folds that into the total of the earlier maps.
 */
#include "game/progression/PlayerManager.h"

#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QGameManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/missions/MissionRoster.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QWorldManager.h"
#include "game/services/AdManager.h"
#include "game/services/GameCenterConstants.h"
#include "game/services/QGameCenterManager.h"
#include "game/ui/QTutorialManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace game {

namespace {

// A function-local static is built on the first call, so the profile does not depend on the
// initialization order of other globals. The reference lets SetInstance swap the pointer itself.
std::shared_ptr<PlayerManager>& CurrentProfile() {
    static std::shared_ptr<PlayerManager> profile;
    return profile;
}

// Held as 64-bit values because std::clamp needs its three arguments to have one type.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, kInt32Min, kInt32Max));
}

// Lifetime counters stop at their largest value instead of wrapping.
void AddToCounter(std::int32_t& counter, std::int64_t amount) {
    // The 32-bit counter is widened to 64 bits by the addition, so the sum is exact before it is
    // clamped: 2147483640 plus 20 gives 2147483647, not a negative number.
    counter = ClampToInt32(counter + amount);
}

void DeferredSave() {
    QDataLoader::TriggerSave();
}

// Writes the record within the call unless a save or load already holds the guard; then the
// request waits as a pending forced save.
void ForcedSave() {
    SaveLoadManager::Save(true);
}

template <class E> int Position(E value) {
    return static_cast<int>(value);
}

} // namespace

// The delegated constructor sets the defaults first; only then is the mission list made, which a
// profile read from its record does without.
PlayerManager::PlayerManager() : PlayerManager(WithoutRoster{}) {
    MissionList = MissionRoster::NewRoster();
}

PlayerManager::PlayerManager(WithoutRoster)
    : UnlockedCharacters(PlayableCharacterCount), UnlockedCritters(CritterCount), UnlockedHats(HatCount) {
    // Value-initialization leaves the zero enumerator in each slot, so the fill keeps empty slots
    // independent of the numeric value of Critter::None.
    activeCritters.fill(Critter::None);
    UnlockedCharacters.Set(static_cast<int>(PlayableCharacter::Tuskar), true);
    // The None entries of critters and hats count as unlocked. This lets EquipHat(Hat::None) pass
    // the ownership check and take a hat off, and it makes the unlocked counts start at 1 instead
    // of 0.
    UnlockedCritters.Set(static_cast<int>(Critter::None), true);
    UnlockedHats.Set(static_cast<int>(Hat::None), true);
}

// The reference is valid only while this profile lives. After SetInstance the old profile is
// destroyed unless someone holds a share of it, so fetch it again rather than keep it.
PlayerManager& PlayerManager::Instance() {
    return *SharedInstance();
}

std::shared_ptr<PlayerManager> PlayerManager::SharedInstance() {
    auto& profile = CurrentProfile();
    if (!profile) {
        profile = std::make_shared<PlayerManager>();
    }
    return profile;
}

void PlayerManager::SetInstance(std::shared_ptr<PlayerManager> profile) {
    CurrentProfile() = profile ? std::move(profile) : std::make_shared<PlayerManager>();
}

// Looks at the pointer directly, since going through SharedInstance would create the profile it
// asks about.
bool PlayerManager::HasInstance() {
    return CurrentProfile() != nullptr;
}

Stats& PlayerManager::PlayerStats() {
    return Instance().playerStats;
}

// Rows of the finished maps plus the highest row reached on the current one; it does not drop when
// the player moves down.
std::uint32_t PlayerManager::TotalHeight() {
    return previousMapsHeightTravelled + currentMapHeight;
}

// Worked out on each call, so the larger wallet applies as soon as the Strongbox is in the
// treasure list.
std::uint32_t PlayerManager::WalletCap() {
    return HasTreasure(Treasure::Strongbox) ? DesignValues::TreasureData::WalletSizeForStrongbox
                                            : DesignValues::InitialWalletSize;
}

void PlayerManager::AddCoins(std::uint32_t value) {
    auto& profile = Instance();
    // Summed wide so that a huge amount cannot wrap the balance.
    const std::uint64_t sum = std::uint64_t{profile.CoinCount} + value;
    // With a cap of 500, a balance of 480 and 50 coins to add, the sum 530 is cut to 500; 20 coins
    // are then added, counted in TotalCoins and reported by the event.
    const std::uint64_t balance = std::min<std::uint64_t>(sum, WalletCap());
    if (balance <= profile.CoinCount) {
        // Full, or a stored balance above the cap: nothing is added and nothing is taken away.
        return;
    }
    const auto added = static_cast<std::uint32_t>(balance - profile.CoinCount);
    AddToCounter(profile.playerStats.TotalCoins, added);
    profile.CoinCount += added;
    DeferredSave();
    OnCoinChange.Raise(ClampToInt32(added));
}

void PlayerManager::SubtractCoins(std::uint32_t value) {
    auto& profile = Instance();
    // The subtraction is done in signed 64 bits so that it can go below zero and be raised to 0;
    // in unsigned arithmetic 30 minus 50 would wrap to a huge balance.
    profile.CoinCount =
        static_cast<std::uint32_t>(std::max<std::int64_t>(std::int64_t{profile.CoinCount} - value, 0));
    DeferredSave();
    OnCoinChange.Raise(ClampToInt32(-std::int64_t{value}));
}

bool PlayerManager::AtMaxNuts() {
    // Compares with at least, not equal, because a stored balance may lie above the cap.
    return Instance().CoinCount >= WalletCap();
}

void PlayerManager::AddStar(const std::string& missionName, const MissionParameters& parameters) {
    auto& profile = Instance();
    AddToCounter(profile.playerStats.TotalStars, 1);
    profile.StarCount += 1;
    // Carries the new total, unlike OnCoinChange, which carries a difference.
    OnStarChange.Raise(ClampToInt32(profile.StarCount));
    OnMissionComplete.Raise(missionName, parameters);
    // Requested after both events, so changes their handlers make to the profile are already in
    // place.
    DeferredSave();
    QGameCenterManager::CheckMissions();
}

void PlayerManager::GiveKey() {
    Key = true;
    // The value is the key's new state, 1 for held and 0 for none, not a change in number.
    OnKeyChange.Raise(1);
}

void PlayerManager::RemoveKey() {
    Key = false;
    OnKeyChange.Raise(0);
}

void PlayerManager::SetHeight(std::uint32_t height) {
    auto& profile = Instance();
    // Height is one more than the row, and 0 is kept at row 0 because the unsigned subtraction
    // would wrap.
    const std::uint32_t row = height == 0 ? 0 : height - 1;
    if (QGameManager* manager = QGameManager::Instance.Get();
        height == 5 && manager && profile.HasFinishedTutorial) {
        // On every call with height 5, whether or not the row is new.
        manager->SetDoCreep(true);
    }
    // Only a row higher than any before on this map goes further, so walking back down and up
    // again counts nothing twice.
    if (currentMapHeight >= row) {
        return;
    }
    // Must be read before currentMapHeight changes, as the gain in rows is the difference. With 40
    // rows from earlier maps and 6 on this one, height 9 means row 8: the total goes from 46 to 48
    // and TotalRows grows by 2.
    const std::uint32_t previous = TotalHeight();
    currentMapHeight = row;
    // Tutorial rows raise their own event and touch neither the best score nor the lifetime row
    // count.
    if (!profile.HasFinishedTutorial) {
        OnTutorialHeightChange.Raise(TotalHeight());
        return;
    }
    if (profile.BestScore < TotalHeight()) {
        profile.BestScore = TotalHeight();
        DeferredSave();
    }
    AddToCounter(profile.playerStats.TotalRows, std::int64_t{TotalHeight()} - previous);
    QHighScoreMarker::SetVisualStateBasedOnHeight(true);
    OnHeightChange.Raise(TotalHeight());
}

// Clears the run's statics and restarts the current single-run missions. The profile's coins,
// stars and unlocks stay as they are.
void PlayerManager::ResetRunData() {
    Key = false;
    previousMapsHeightTravelled = 0;
    currentMapHeight = 0;
    HasSeenReviveThisRound = false;
    AdManager::HasSeenReviveThisRound = false;
    World = 1;
    // Keeps the record as it stood before the run, since SetHeight raises BestScore while the run
    // is still going.
    BestScoreAtStart = Instance().BestScore;
    QHighScoreMarker::TriggeredHighscoreThisRun = false;
    CaughtCritterThisRun = false;
    UsedEnergyDeflectorThisRun = false;
    UsedShatterflameThisRun = false;
    QGameManager::ResetRunTimer();
    QGameManager::ComingFromTutorial = false;

    const auto& missions = Instance().MissionList;
    for (const std::int32_t index : Instance().CurrentMissionIndices) {
        // An index outside the list, or an empty entry of a repaired record, is skipped.
        if (index < 0 || static_cast<std::size_t>(index) >= missions.size()) {
            continue;
        }
        Mission* const entry = missions[static_cast<std::size_t>(index)].get();
        if (entry == nullptr) {
            continue;
        }
        Mission& mission = *entry;
        // Only missions that must be done within one run lose their progress, and only while
        // incomplete; a completed one keeps its state, and other missions carry on across runs.
        if (auto* singleRun = dynamic_cast<ISingleRunMission*>(&mission);
            singleRun && !mission.IsComplete()) {
            singleRun->Reset();
        }
    }
}

namespace {

// The achievement flag of clearing an environment, with its identifier; none for a secret room.
struct ClearedFlag {
    bool* flag;
    std::string_view achievement;
};

// Returns a pointer to the flag so that EnterPortal can both test and set it. An environment
// without a case of its own falls through to no flag.
std::optional<ClearedFlag> ClearedFlagFor(Environment environment) {
    switch (environment) {
    case Environment::Desert:
        return ClearedFlag{&QGameCenterManager::DesertCleared, GameCenterConstants::ACH_SURVIVE_DESERT};
    case Environment::Forest:
        return ClearedFlag{&QGameCenterManager::ForestCleared, GameCenterConstants::ACH_SURVIVE_FOREST};
    case Environment::Underground:
        return ClearedFlag{&QGameCenterManager::CaveCleared, GameCenterConstants::ACH_SURVIVE_CAVE};
    case Environment::Secret:
        break;
    }
    return std::nullopt;
}

} // namespace

void PlayerManager::EnterPortal() {
    auto& profile = Instance();
    if (!profile.HasFinishedTutorial) {
        // The portal at the top of the tutorial map: the next map is world 1 of a fresh run.
        profile.HasFinishedTutorial = true;
        DeferredSave();
        ResetRunData();
        // Must follow ResetRunData, which sets this flag to false.
        QGameManager::ComingFromTutorial = true;
        return;
    }
    World += 1;
    if (const auto cleared = ClearedFlagFor(EnvironmentManager::Environment); cleared && !*cleared->flag) {
        *cleared->flag = true;
        // The flag is set before the save because the record copies it from QGameCenterManager
        // when it is captured. Later portals find it set and neither save nor report again.
        ForcedSave();
        QGameCenterManager::ReportProgress(cleared->achievement, 1);
    }
    // Moves the rows of the map being left into the sum and restarts the map at 0, which leaves
    // TotalHeight unchanged: 40 and 25 become 65 and 0. Without the reset, SetHeight would ignore
    // the low rows of the next map.
    previousMapsHeightTravelled += currentMapHeight;
    currentMapHeight = 0;
}

// Each scene object may be absent and is then skipped. The camera and the world view also need the
// player, whose position tells them where to go.
void PlayerManager::Revive(bool fromAd) {
    if (fromAd) {
        HasSeenReviveThisRound = true;
    }
    QPlayer* player = QPlayer::Instance.Get();
    if (player != nullptr) {
        player->OnRevive();
    }
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->ResetLava();
    }
    if (QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get(); camera && player) {
        camera->SetTargetRow(player->Y());
        if (fromAd) {
            camera->RecenterCamera();
        } else {
            camera->RecenterCamera(0.3f);
        }
    }
    if (QWorldManager* view = QWorldManager::Instance.Get(); view && player) {
        view->BuildBlocks(player->X(), player->Y(), false);
    }
    QHighScoreMarker::SetVisualStateBasedOnHeight(false);
    QHighScoreMarker::PauseScrolling(false);
    QCritterManager::MoveAndShowCrittersWithFlash();
}

bool PlayerManager::IsCharacterUnlocked(PlayableCharacter character) {
    return Instance().UnlockedCharacters.Get(Position(character));
}

int PlayerManager::NumberOfUnlockedCharacters() {
    return Instance().UnlockedCharacters.Count();
}

void PlayerManager::UnlockCharacter(PlayableCharacter character) {
    if (IsCharacterUnlocked(character)) {
        return;
    }
    // Set before the event, so handlers already see the character as owned. The early return above
    // keeps a repeated unlock from raising it again.
    Instance().UnlockedCharacters.Set(Position(character), true);
    OnPlayerUnlocked.Raise(character);
    QGameCenterManager::CheckUnlocks();
}

// A locked character is ignored without an event, so the active character stays as it was.
void PlayerManager::SetActiveCharacter(PlayableCharacter character) {
    if (!IsCharacterUnlocked(character)) {
        return;
    }
    Instance().activeCharacter = character;
    OnPlayerCharacterChange.Raise(character);
}

PlayableCharacter PlayerManager::ActiveCharacter() {
    return Instance().activeCharacter;
}

bool PlayerManager::IsHatUnlocked(Hat hat) {
    return Instance().UnlockedHats.Get(Position(hat));
}

int PlayerManager::NumberOfUnlockedHats() {
    return Instance().UnlockedHats.Count();
}

void PlayerManager::UnlockHat(Hat hat) {
    if (IsHatUnlocked(hat)) {
        return;
    }
    Instance().UnlockedHats.Set(Position(hat), true);
    OnHatUnlocked.Raise(hat);
    QGameCenterManager::CheckUnlocks();
}

// Does nothing for a locked hat. Choosing the hat already worn still raises OnHatChange.
void PlayerManager::EquipHat(Hat hat) {
    if (!IsHatUnlocked(hat)) {
        return;
    }
    Instance().equippedHat = hat;
    OnHatChange.Raise(hat);
}

Hat PlayerManager::CurrentEquippedHat() {
    return Instance().equippedHat;
}

bool PlayerManager::IsHatEquipped(Hat hat) {
    return Instance().equippedHat == hat;
}

bool PlayerManager::IsCritterUnlocked(Critter critter) {
    return Instance().UnlockedCritters.Get(Position(critter));
}

int PlayerManager::NumberOfUnlockedCritters() {
    return Instance().UnlockedCritters.Count();
}

void PlayerManager::UnlockCritter(Critter critter) {
    if (IsCritterUnlocked(critter)) {
        return;
    }
    // Raised before the bit is set, so handlers still see this critter as locked and can tell a
    // first catch.
    OnCritterGet.Raise(critter);
    // Has to be tested before the new bit is set; afterwards the count would be 2 and the first
    // slot would stay closed.
    if (NumberOfUnlockedCritters() == 1) {
        // Only the None bit: the first critter ever caught opens the first slot.
        IncrementCritterSlot();
    }
    Instance().UnlockedCritters.Set(Position(critter), true);
    CaughtCritterThisRun = true;
    // Comes after the slot and the bit, so both are part of the saved record.
    ForcedSave();
    QGameCenterManager::CheckUnlocks();
}

// For Critter::None this is true whenever some slot is empty.
bool PlayerManager::IsCritterEquipped(Critter critter) {
    const auto& slots = Instance().activeCritters;
    return std::find(slots.begin(), slots.end(), critter) != slots.end();
}

void PlayerManager::EquipCritter(Critter critter, int slot) {
    auto& profile = Instance();
    // The slot count can be set to any positive number by IncreaseCritterSlots, so it is limited
    // to the size of the array before it serves as a bound.
    const int openSlots =
        std::min<int>(profile.CritterSlots, static_cast<int>(profile.activeCritters.size()));
    if (!IsCritterUnlocked(critter) || slot < 0 || slot >= openSlots) {
        return;
    }
    // Taking the critter out of its old slot first keeps it in one slot at most. Moving it from
    // slot 0 to slot 2 leaves slot 0 empty and replaces whatever slot 2 held; equipping
    // Critter::None empties the slot.
    UnequipCritter(critter);
    profile.activeCritters[static_cast<std::size_t>(slot)] = critter;
}

void PlayerManager::UnequipCritter(Critter critter) {
    if (!IsCritterUnlocked(critter)) {
        return;
    }
    auto& slots = Instance().activeCritters;
    if (const auto it = std::find(slots.begin(), slots.end(), critter); it != slots.end()) {
        *it = Critter::None;
    }
}

// Bounded by the array, not by the open slots; an index outside it reads as empty, which
// IsSlotOccupied relies on.
Critter PlayerManager::GetCritterInSlot(int slot) {
    const auto& slots = Instance().activeCritters;
    if (slot < 0 || slot >= static_cast<int>(slots.size())) {
        return Critter::None;
    }
    return slots[static_cast<std::size_t>(slot)];
}

int PlayerManager::GetSlotForCritter(Critter critter) {
    // Without this check a search for None would return the first empty slot as if a critter sat
    // there.
    if (critter == Critter::None) {
        return -1;
    }
    const auto& slots = Instance().activeCritters;
    const auto it = std::find(slots.begin(), slots.end(), critter);
    return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
}

bool PlayerManager::IsSlotOccupied(int slot) {
    return GetCritterInSlot(slot) != Critter::None;
}

// Raises the event only when a slot really opens; at the maximum it does nothing.
void PlayerManager::IncrementCritterSlot() {
    auto& profile = Instance();
    if (profile.CritterSlots >= DesignValues::Critter::MaxCritterSlots) {
        return;
    }
    profile.CritterSlots += 1;
    OnCritterSlotUnlock.Raise();
}

// A positive number becomes the slot count as it is, even if lower than before; 0 or less adds one
// slot up to the maximum. Neither path raises OnCritterSlotUnlock, unlike IncrementCritterSlot.
void PlayerManager::IncreaseCritterSlots(int to) {
    auto& profile = Instance();
    if (to > 0) {
        profile.CritterSlots = to;
        return;
    }
    if (profile.CritterSlots < DesignValues::Critter::MaxCritterSlots) {
        profile.CritterSlots += 1;
    }
}

void PlayerManager::SpawnEquippedCritters(int x, int y, MoveDirection facing) {
    const auto& profile = Instance();
    const int openSlots =
        std::min<int>(profile.CritterSlots, static_cast<int>(profile.activeCritters.size()));
    for (int slot = 0; slot < openSlots; ++slot) {
        const Critter critter = profile.activeCritters[static_cast<std::size_t>(slot)];
        if (critter == Critter::None) {
            continue;
        }
        const QCritterManager* manager = QCritterManager::Instance.Get();
        // A follower that already exists is moved rather than spawned a second time. With no
        // manager or no such follower, a new one is spawned, except a Shatterflame already used in
        // this run, which stays away until ResetRunData clears its flag.
        if (QCritter* follower = manager != nullptr ? manager->GetCritter(critter) : nullptr) {
            follower->MoveTo(x, y);
            follower->CorrectOffsetInstantly();
        } else if (critter != Critter::Shatterflame || !UsedShatterflameThisRun) {
            QCritterManager::SpawnCritterFollowerAt(x, y, facing, critter, slot);
        }
        // The flag is only read here, so the tutorial is asked for at each placement until the
        // flag is set.
        if (critter == Critter::GrumpyBall && !profile.HasSeenGrumpyBottomTutorial) {
            if (QTutorialManager* tutorial = QTutorialManager::Instance.Get()) {
                tutorial->ShowButtSlamTutorial();
            }
        }
    }
}

// Empties the slots but leaves the number of open slots and the unlocked critters alone.
void PlayerManager::ClearCritterSlots() {
    Instance().activeCritters.fill(Critter::None);
}

bool PlayerManager::HasTreasure(Treasure treasure) {
    const auto& owned = Instance().UnlockedTreasure;
    return std::find(owned.begin(), owned.end(), treasure) != owned.end();
}

// Stars are a threshold and are not spent. The count is widened to a signed 64-bit value so that
// the comparison cannot change its meaning through a sign conversion.
bool PlayerManager::CanCollectTreasure(Treasure treasure) {
    return std::int64_t{Instance().StarCount} >=
               DesignValues::TreasureData::GetStarForTreasureUnlock(treasure) &&
           !HasTreasure(treasure);
}

void PlayerManager::UnlockTreasure(Treasure treasure) {
    if (!CanCollectTreasure(treasure)) {
        return;
    }
    ForceUnlockTreasure(treasure);
}

void PlayerManager::ForceUnlockTreasure(Treasure treasure) {
    // Keeps each treasure in the list once, and a repeated grant neither saves nor raises the
    // event.
    if (HasTreasure(treasure)) {
        return;
    }
    Instance().UnlockedTreasure.push_back(treasure);
    ForcedSave();
    OnTreasureUnlocked.Raise(treasure);
}

// The critter tutorial is not among the conditions.
bool PlayerManager::CompletedSideTutorials() {
    const auto& profile = Instance();
    return profile.HasSeenMissionTutorial && profile.HasSeenGrumpyBottomTutorial &&
           profile.HasSeenSlideUnderSlimeTutorial;
}

void PlayerManager::InvokeOnPlayerDeath(DeathType deathType) {
    OnPlayerDeath.Raise(deathType);
}

void PlayerManager::DoNutPickupEvent(bool isMantisCollect) {
    OnSingleNutPickup.Raise(isMantisCollect);
}

// The events left out are OnMissionComplete, OnPlayerCharacterChange, OnPlayerUnlocked,
// OnHatChange, OnHatUnlocked, OnTreasureUnlocked and OnCritterSlotUnlock. A new event whose
// handlers belong to scene objects must be added to this list, or those handlers stay registered
// into the next scene.
void PlayerManager::ResetEvents() {
    OnBlockBreak.Clear();
    OnCrystalBreak.Clear();
    OnCrateBreak.Clear();
    OnElevatorTaken.Clear();
    OnPortalTaken.Clear();
    OnSecretRoomEntered.Clear();
    OnTurretBreak.Clear();
    OnCoinChange.Clear();
    OnStarChange.Clear();
    OnKeyChange.Clear();
    OnSingleNutPickup.Clear();
    OnHeightChange.Clear();
    OnTutorialHeightChange.Clear();
    OnPlayerDeath.Clear();
    OnInkSlideEnd.Clear();
    OnMantisMoveEnd.Clear();
    OnZapkinTurretHack.Clear();
    OnPlayerFall.Clear();
    OnPlayerLand.Clear();
    OnPlayerSlide.Clear();
    OnPlayerSlimeDodge.Clear();
    OnCritterGet.Clear();
    OnButtSlamEnemiesKilled.Clear();
}

} // namespace game
