#include "ProfileFixture.h"
#include "game/progression/CritterPerkManager.h"

namespace {

using game::Critter;
using game::Hat;
using game::PlayableCharacter;
using game::PlayerManager;
using game::Treasure;
using progression_test::ProfileTest;
using Lines = std::vector<std::string>;

TEST_F(ProfileTest, ANewProfileCountsOneOfEachKind) {
    EXPECT_EQ(PlayerManager::NumberOfUnlockedCharacters(), 1);
    EXPECT_EQ(PlayerManager::NumberOfUnlockedHats(), 1);
    EXPECT_EQ(PlayerManager::NumberOfUnlockedCritters(), 1);
    EXPECT_TRUE(PlayerManager::IsCharacterUnlocked(PlayableCharacter::Tuskar));
    EXPECT_TRUE(PlayerManager::IsHatUnlocked(Hat::None));
    EXPECT_TRUE(PlayerManager::IsCritterUnlocked(Critter::None));
}

TEST_F(ProfileTest, CharactersAreOwnedOnceAndEquippedOnlyWhenOwned) {
    PlayerManager::SetActiveCharacter(PlayableCharacter::Zell);
    EXPECT_EQ(PlayerManager::ActiveCharacter(), PlayableCharacter::Tuskar);
    PlayerManager::UnlockCharacter(PlayableCharacter::Zell);
    PlayerManager::UnlockCharacter(PlayableCharacter::Zell);
    PlayerManager::SetActiveCharacter(PlayableCharacter::Zell);
    EXPECT_EQ(PlayerManager::ActiveCharacter(), PlayableCharacter::Zell);
    EXPECT_EQ(PlayerManager::NumberOfUnlockedCharacters(), 2);
    EXPECT_EQ(events.lines, (Lines{"OnPlayerUnlocked Zell", "OnPlayerCharacterChange Zell"}));
    EXPECT_FALSE(SaveRequested());
}

TEST_F(ProfileTest, HatsAreOwnedOnceAndEquippedOnlyWhenOwned) {
    PlayerManager::EquipHat(Hat::Wizard);
    EXPECT_EQ(PlayerManager::CurrentEquippedHat(), Hat::None);
    PlayerManager::UnlockHat(Hat::Wizard);
    PlayerManager::UnlockHat(Hat::Wizard);
    PlayerManager::EquipHat(Hat::Wizard);
    EXPECT_TRUE(PlayerManager::IsHatEquipped(Hat::Wizard));
    EXPECT_FALSE(PlayerManager::IsHatEquipped(Hat::None));
    PlayerManager::EquipHat(Hat::None);
    EXPECT_EQ(PlayerManager::CurrentEquippedHat(), Hat::None);
    EXPECT_EQ(events.lines, (Lines{"OnHatUnlocked Wizard", "OnHatChange Wizard", "OnHatChange None"}));
}

TEST_F(ProfileTest, AShortStoredSetReadsMissingBitsAsNotOwnedAndGrowsOnAGrant) {
    // A stored profile whose hat set holds only its first five bits.
    Profile().UnlockedHats = game::BitArray(5);
    Profile().UnlockedHats.Set(0, true);
    EXPECT_FALSE(PlayerManager::IsHatUnlocked(Hat::Wobbo));
    PlayerManager::EquipHat(Hat::Wobbo);
    EXPECT_EQ(PlayerManager::CurrentEquippedHat(), Hat::None);
    PlayerManager::UnlockHat(Hat::Wobbo);
    EXPECT_TRUE(PlayerManager::IsHatUnlocked(Hat::Wobbo));
    EXPECT_EQ(PlayerManager::NumberOfUnlockedHats(), 2);
    EXPECT_EQ(Profile().UnlockedHats.Length(), game::HatCount);
}

TEST_F(ProfileTest, TheFirstCritterOpensTheFirstSlotAfterItIsAnnounced) {
    PlayerManager::UnlockCritter(Critter::Mantis);
    EXPECT_EQ(Profile().CritterSlots, 1);
    EXPECT_TRUE(PlayerManager::CaughtCritterThisRun);
    PlayerManager::UnlockCritter(Critter::InkEye);
    EXPECT_EQ(Profile().CritterSlots, 1);
    EXPECT_EQ(PlayerManager::NumberOfUnlockedCritters(), 3);
    EXPECT_EQ(events.lines, (Lines{"OnCritterGet Mantis", "OnCritterSlotUnlock", "OnCritterGet InkEye"}));
}

TEST_F(ProfileTest, AnOwnedCritterIsNotCaughtAgain) {
    PlayerManager::UnlockCritter(Critter::Mantis);
    events.lines.clear();
    PlayerManager::CaughtCritterThisRun = false;
    PlayerManager::UnlockCritter(Critter::Mantis);
    PlayerManager::UnlockCritter(Critter::None);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_FALSE(PlayerManager::CaughtCritterThisRun);
}

TEST_F(ProfileTest, SlotsOpenUpToThree) {
    for (int i = 0; i < 5; ++i) {
        PlayerManager::IncrementCritterSlot();
    }
    EXPECT_EQ(Profile().CritterSlots, 3);
    EXPECT_EQ(events.lines, (Lines{"OnCritterSlotUnlock", "OnCritterSlotUnlock", "OnCritterSlotUnlock"}));
}

TEST_F(ProfileTest, IncreaseCritterSlotsOpensOneSilentlyOrSetsTheCount) {
    PlayerManager::IncreaseCritterSlots(0);
    EXPECT_EQ(Profile().CritterSlots, 1);
    PlayerManager::IncreaseCritterSlots(3);
    EXPECT_EQ(Profile().CritterSlots, 3);
    PlayerManager::IncreaseCritterSlots(-1);
    EXPECT_EQ(Profile().CritterSlots, 3);
    EXPECT_TRUE(events.lines.empty());
}

// Slots before, the equip asked for, and the slots after (first four entries).
struct EquipCase {
    const char* name;
    int openSlots;
    std::array<Critter, 4> before;
    Critter critter;
    int slot;
    std::array<Critter, 4> after;
};

void PrintTo(const EquipCase& c, std::ostream* os) {
    *os << c.name;
}

class EquipCritterTest : public ProfileTest, public testing::WithParamInterface<EquipCase> {};

TEST_P(EquipCritterTest, EquipsOwnedCrittersIntoOpenSlotsOnly) {
    const auto& c = GetParam();
    for (const auto critter : {Critter::Mantis, Critter::InkEye, Critter::Minotaur}) {
        Profile().UnlockedCritters.Set(static_cast<int>(critter), true);
    }
    Profile().CritterSlots = c.openSlots;
    std::copy(c.before.begin(), c.before.end(), Profile().activeCritters.begin());
    PlayerManager::EquipCritter(c.critter, c.slot);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PlayerManager::GetCritterInSlot(i), c.after[static_cast<std::size_t>(i)]) << "slot " << i;
    }
}

constexpr Critter N = Critter::None;
constexpr Critter M = Critter::Mantis;
constexpr Critter I = Critter::InkEye;

INSTANTIATE_TEST_SUITE_P(
    Slots, EquipCritterTest,
    testing::Values(EquipCase{"IntoAnEmptySlot", 2, {N, N, N, N}, M, 1, {N, M, N, N}},
                    EquipCase{"PastTheOpenSlots", 2, {N, N, N, N}, M, 2, {N, N, N, N}},
                    EquipCase{"NegativeSlot", 2, {N, N, N, N}, M, -1, {N, N, N, N}},
                    EquipCase{"MovesBetweenSlots", 2, {M, N, N, N}, M, 1, {N, M, N, N}},
                    EquipCase{"ReplacesAnother", 2, {M, I, N, N}, M, 1, {N, M, N, N}},
                    EquipCase{"UncaughtCritter", 3, {N, N, N, N}, Critter::Crystalax, 0, {N, N, N, N}},
                    EquipCase{"NoneEmptiesASlot", 3, {M, I, N, N}, N, 1, {M, N, N, N}},
                    // A stored slot count beyond the ten entries never reaches past them.
                    EquipCase{"StoredSlotCountTooLarge", 40, {N, N, N, N}, M, 12, {N, N, N, N}}),
    [](const testing::TestParamInfo<EquipCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, SlotQueries) {
    Profile().UnlockedCritters.Set(static_cast<int>(Critter::Blocky), true);
    Profile().CritterSlots = 2;
    PlayerManager::EquipCritter(Critter::Blocky, 1);
    EXPECT_EQ(PlayerManager::GetSlotForCritter(Critter::Blocky), 1);
    EXPECT_EQ(PlayerManager::GetSlotForCritter(Critter::Mantis), -1);
    EXPECT_EQ(PlayerManager::GetSlotForCritter(Critter::None), -1);
    EXPECT_TRUE(PlayerManager::IsSlotOccupied(1));
    EXPECT_FALSE(PlayerManager::IsSlotOccupied(0));
    EXPECT_FALSE(PlayerManager::IsSlotOccupied(10));
    EXPECT_EQ(PlayerManager::GetCritterInSlot(-1), Critter::None);
    EXPECT_TRUE(PlayerManager::IsCritterEquipped(Critter::Blocky));
    PlayerManager::UnequipCritter(Critter::Blocky);
    EXPECT_FALSE(PlayerManager::IsCritterEquipped(Critter::Blocky));
    PlayerManager::EquipCritter(Critter::Blocky, 0);
    PlayerManager::ClearCritterSlots();
    EXPECT_FALSE(PlayerManager::IsCritterEquipped(Critter::Blocky));
}

TEST_F(ProfileTest, CritterPerksFollowTheSlotsAndTheRun) {
    const auto& perks = game::CritterPerkManager::Instance();
    Profile().CritterSlots = 2;
    PlayerManager::UnlockCritter(Critter::Crystalax);
    PlayerManager::UnlockCritter(Critter::Shatterflame);
    EXPECT_FALSE(perks.CrystalSmashPerkActive());
    EXPECT_FALSE(perks.PlayerTakesExtraHit());
    PlayerManager::EquipCritter(Critter::Crystalax, 0);
    PlayerManager::EquipCritter(Critter::Shatterflame, 1);
    EXPECT_TRUE(perks.CrystalSmashPerkActive());
    EXPECT_TRUE(perks.PlayerTakesExtraHit());
    PlayerManager::UsedShatterflameThisRun = true;
    EXPECT_FALSE(perks.PlayerTakesExtraHit());
    PlayerManager::ResetRunData();
    EXPECT_TRUE(perks.PlayerTakesExtraHit());
    PlayerManager::UnequipCritter(Critter::Crystalax);
    EXPECT_FALSE(perks.CrystalSmashPerkActive());
}

TEST_F(ProfileTest, TreasuresAreCollectedWithEnoughStarsOnce) {
    Profile().StarCount = 5;
    PlayerManager::UnlockTreasure(Treasure::TitaniumHammer); // needs 6
    EXPECT_FALSE(PlayerManager::HasTreasure(Treasure::TitaniumHammer));
    Profile().StarCount = 6;
    EXPECT_TRUE(PlayerManager::CanCollectTreasure(Treasure::TitaniumHammer));
    PlayerManager::UnlockTreasure(Treasure::TitaniumHammer);
    PlayerManager::UnlockTreasure(Treasure::TitaniumHammer);
    EXPECT_FALSE(PlayerManager::CanCollectTreasure(Treasure::TitaniumHammer));
    EXPECT_EQ(Profile().UnlockedTreasure, std::vector<Treasure>{Treasure::TitaniumHammer});
    EXPECT_EQ(events.lines, Lines{"OnTreasureUnlocked TitaniumHammer"});
}

TEST_F(ProfileTest, ForcedTreasuresIgnoreStarsButNotOwnership) {
    PlayerManager::ForceUnlockTreasure(Treasure::EnergyDeflector);
    PlayerManager::ForceUnlockTreasure(Treasure::EnergyDeflector);
    PlayerManager::ForceUnlockTreasure(Treasure::KeyRing);
    EXPECT_EQ(Profile().UnlockedTreasure,
              (std::vector<Treasure>{Treasure::EnergyDeflector, Treasure::KeyRing}));
    EXPECT_EQ(events.lines, (Lines{"OnTreasureUnlocked EnergyDeflector", "OnTreasureUnlocked KeyRing"}));
}

TEST_F(ProfileTest, SideTutorialsLeaveOutTheCritterLesson) {
    Profile().HasSeenMissionTutorial = true;
    Profile().HasSeenGrumpyBottomTutorial = true;
    EXPECT_FALSE(PlayerManager::CompletedSideTutorials());
    Profile().HasSeenSlideUnderSlimeTutorial = true;
    EXPECT_TRUE(PlayerManager::CompletedSideTutorials());
}

} // namespace
