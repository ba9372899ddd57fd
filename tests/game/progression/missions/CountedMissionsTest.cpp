#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/SingleRunMissions.h"

#include <functional>

namespace {

using game::DeathType;
using game::Hat;
using game::Mission;
using game::PlayerManager;
using game::QGroundEnemy;
using missions_test::MissionTest;

// A kind of the counted families, the event that advances it by one and its description term.
struct CountCase {
    std::string name;
    std::function<std::unique_ptr<Mission>(std::uint32_t goal)> make;
    std::function<void()> advance;
    std::string term;
    bool singleRun;
    std::function<void()> setup = [] {};
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

template <class Kind> std::function<std::unique_ptr<Mission>(std::uint32_t)> Make() {
    return [](std::uint32_t goal) { return std::unique_ptr<Mission>(std::make_unique<Kind>(3, goal)); };
}

void ClimbOneRow() {
    PlayerManager::SetHeight(PlayerManager::currentMapHeight + 2);
}

void WearPirateHat() {
    PlayerManager::UnlockHat(Hat::Pirate3Point);
    PlayerManager::EquipHat(Hat::Pirate3Point);
}

class CountedKindTest : public MissionTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountedKindTest, EachEventCountsOneAndTheGoalCompletesItOnce) {
    const auto& c = GetParam();
    c.setup();
    const auto mission = c.make(3);
    EXPECT_EQ(mission->Name, c.term);
    EXPECT_EQ(mission->Parameters, (game::MissionParameters{{"3"}}));
    EXPECT_EQ(dynamic_cast<game::ISingleRunMission*>(mission.get()) != nullptr, c.singleRun);

    mission->SubscribeToEvents();
    c.advance();
    c.advance();
    EXPECT_EQ(mission->FormattedCompletion(), "2/3");
    EXPECT_FALSE(mission->Complete());
    EXPECT_EQ(Stars(), 0u);

    c.advance();
    EXPECT_TRUE(mission->Complete());
    EXPECT_EQ(mission->FormattedCompletion(), "3/3");
    EXPECT_EQ(mission->PercentComplete(), 100.0f);
    EXPECT_FALSE(mission->subscribed);
    EXPECT_TRUE(LoggedCompletion(c.term));
    EXPECT_EQ(Stars(), 1u);

    c.advance();
    EXPECT_EQ(mission->FormattedCompletion(), "3/3");
    EXPECT_EQ(Stars(), 1u);
}

const std::vector<CountCase> kLifetimeKinds = {
    CountCase{"TotalBlocksCrushed", Make<game::TotalBlocksCrushedMission>(),
              [] { PlayerManager::OnBlockBreak.Raise(); }, "Missions/TotalBlocksCrushedMission", false},
    CountCase{"TotalClimbHeight", Make<game::TotalClimbHeightMission>(), ClimbOneRow,
              "Missions/TotalClimbHeightMission", false},
    CountCase{"TotalCoins",
              [](std::uint32_t goal) {
                  return std::unique_ptr<Mission>(
                      std::make_unique<game::TotalCoinsMission>("Missions/TotalCoinsMission", 3, goal));
              },
              [] { PlayerManager::DoNutPickupEvent(false); }, "Missions/TotalCoinsMission", false},
    CountCase{"TotalCoinsWearingPirateHat", Make<game::TotalCoinsWearingPirateHatMission>(),
              [] { PlayerManager::DoNutPickupEvent(false); }, "Missions/TotalCoinsWearingPirateHatMission",
              false, WearPirateHat},
    CountCase{"TotalCrates", Make<game::TotalCratesMission>(), [] { PlayerManager::OnCrateBreak.Raise(); },
              "Missions/TotalCratesMission", false},
    CountCase{"TotalElevators", Make<game::TotalElevatorsMission>(),
              [] { PlayerManager::OnElevatorTaken.Raise(); }, "Missions/TotalElevatorsMission", false},
    CountCase{"TotalSecretRooms", Make<game::TotalSecretRoomsMission>(),
              [] { PlayerManager::OnSecretRoomEntered.Raise(); }, "Missions/TotalSecretRoomsMission", false},
    CountCase{"TotalSlimeDodges", Make<game::TotalSlimeDodgesMission>(),
              [] { PlayerManager::OnPlayerSlimeDodge.Raise(); }, "Missions/TotalSlimeDodgesMission", false},
    CountCase{"TotalToadKills", Make<game::TotalToadKillsMission>(),
              [] { QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Player); },
              "Missions/TotalToadKillsMission", false},
    CountCase{"TotalTurretKills", Make<game::TotalTurretKillsMission>(),
              [] { PlayerManager::OnTurretBreak.Raise(); }, "Missions/TotalTurretKillsMission", false}};

const std::vector<CountCase> kSingleRunKinds = {
    CountCase{"SingleRunBlocksCrushed", Make<game::SingleRunBlocksCrushedMission>(),
              [] { PlayerManager::OnBlockBreak.Raise(); }, "Missions/SingleRunBlocksCrushedMission", true},
    CountCase{"SingleRunClimbHeight", Make<game::SingleRunClimbHeightMission>(), ClimbOneRow,
              "Missions/SingleRunClimbHeightMission", true},
    CountCase{"SingleRunCoins", Make<game::SingleRunCoinsMission>(),
              [] { PlayerManager::DoNutPickupEvent(true); }, "Missions/SingleRunCoinsMission", true},
    CountCase{"SingleRunCrates", Make<game::SingleRunCratesMission>(),
              [] { PlayerManager::OnCrateBreak.Raise(); }, "Missions/SingleRunCratesMission", true},
    CountCase{"SingleRunCrystalsCrushed", Make<game::SingleRunCrystalsCrushedMission>(),
              [] { PlayerManager::OnCrystalBreak.Raise(); }, "Missions/SingleRunCrystalsCrushedMission",
              true},
    CountCase{"SingleRunElevators", Make<game::SingleRunElevatorsMission>(),
              [] { PlayerManager::OnElevatorTaken.Raise(); }, "Missions/SingleRunElevatorsMission", true},
    CountCase{"SingleRunPortals", Make<game::SingleRunPortalsMission>(),
              [] { PlayerManager::OnPortalTaken.Raise(); }, "Missions/SingleRunPortalsMission", true},
    CountCase{"SingleRunSecretRooms", Make<game::SingleRunSecretRoomsMission>(),
              [] { PlayerManager::OnSecretRoomEntered.Raise(); }, "Missions/SingleRunSecretRoomsMission",
              true},
    CountCase{"SingleRunSlimeDodges", Make<game::SingleRunSlimeDodgesMission>(),
              [] { PlayerManager::OnPlayerSlimeDodge.Raise(); }, "Missions/SingleRunSlimeDodgesMission",
              true},
    CountCase{"SingleRunToadKills", Make<game::SingleRunToadKillsMission>(),
              [] { QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Player); },
              "Missions/SingleRunToadKillsMission", true},
    CountCase{"SingleRunTurretKills", Make<game::SingleRunTurretKillsMission>(),
              [] { PlayerManager::OnTurretBreak.Raise(); }, "Missions/SingleRunTurretKillsMission", true}};

std::string CaseName(const testing::TestParamInfo<CountCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lifetime, CountedKindTest, testing::ValuesIn(kLifetimeKinds), CaseName);
INSTANTIATE_TEST_SUITE_P(SingleRun, CountedKindTest, testing::ValuesIn(kSingleRunKinds), CaseName);

class SingleRunResetTest : public MissionTest, public testing::WithParamInterface<CountCase> {};

TEST_P(SingleRunResetTest, ASingleRunResetClearsOnlyTheCounter) {
    const auto& c = GetParam();
    c.setup();
    const auto mission = c.make(3);
    mission->SubscribeToEvents();
    c.advance();
    c.advance();
    dynamic_cast<game::ISingleRunMission&>(*mission).Reset();
    EXPECT_EQ(mission->FormattedCompletion(), "0/3");
    EXPECT_TRUE(mission->subscribed);
    EXPECT_EQ(mission->Parameters, (game::MissionParameters{{"3"}}));
}

INSTANTIATE_TEST_SUITE_P(SingleRun, SingleRunResetTest, testing::ValuesIn(kSingleRunKinds), CaseName);

struct TermCase {
    std::string name;
    std::function<std::unique_ptr<Mission>()> make;
    std::string term;
};

void PrintTo(const TermCase& c, std::ostream* out) {
    *out << c.name;
}

class SingularTermTest : public testing::TestWithParam<TermCase> {};

TEST_P(SingularTermTest, AGoalOfOneUsesTheSingularText) {
    EXPECT_EQ(GetParam().make()->Name, GetParam().term);
}

template <class Kind> std::function<std::unique_ptr<Mission>()> MakeWithGoal(std::uint32_t goal) {
    return [goal] { return std::unique_ptr<Mission>(std::make_unique<Kind>(2, goal)); };
}

INSTANTIATE_TEST_SUITE_P(
    Terms, SingularTermTest,
    testing::Values(TermCase{"SecretRoomsOne", MakeWithGoal<game::TotalSecretRoomsMission>(1),
                             "Missions/TotalSecretRoomsMission_Single"},
                    TermCase{"SecretRoomsThree", MakeWithGoal<game::TotalSecretRoomsMission>(3),
                             "Missions/TotalSecretRoomsMission"},
                    TermCase{"PortalsOne", MakeWithGoal<game::SingleRunPortalsMission>(1),
                             "Missions/SingleRunPortalsMission_Single"},
                    TermCase{"PortalsThree", MakeWithGoal<game::SingleRunPortalsMission>(3),
                             "Missions/SingleRunPortalsMission"}),
    [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, EventsCountOnlyWhileSubscribed) {
    game::TotalElevatorsMission mission(1, 3);
    PlayerManager::OnElevatorTaken.Raise();
    mission.SubscribeToEvents();
    PlayerManager::OnElevatorTaken.Raise();
    mission.UnsubscribeFromEvents();
    PlayerManager::OnElevatorTaken.Raise();
    EXPECT_EQ(mission.totalElevators, 1u);
}

TEST_F(MissionTest, PirateCoinsCountOnlyWithTheHatOnMantisCoinsIncluded) {
    game::TotalCoinsWearingPirateHatMission mission(4, 300);
    mission.SubscribeToEvents();
    PlayerManager::DoNutPickupEvent(false);
    EXPECT_EQ(mission.totalCoins, 0u);
    WearPirateHat();
    PlayerManager::DoNutPickupEvent(false);
    PlayerManager::DoNutPickupEvent(true);
    EXPECT_EQ(mission.totalCoins, 2u);
}

TEST_F(MissionTest, EnemiesKilledByTheLavaAreNotCounted) {
    game::TotalToadKillsMission lifetime(3, 10);
    game::SingleRunToadKillsMission run(4, 4);
    lifetime.SubscribeToEvents();
    run.SubscribeToEvents();
    QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Lava);
    EXPECT_EQ(lifetime.totalToadsKilled, 0u);
    EXPECT_EQ(run.singleRunToadKills, 0u);
}

TEST_F(MissionTest, ClimbedRowsCountOncePerRunAndNotTwiceAcrossAPortal) {
    game::TotalClimbHeightMission mission(4, 1000);
    PlayerManager::ResetRunData();
    mission.SubscribeToEvents();
    PlayerManager::SetHeight(13); // row 12
    EXPECT_EQ(mission.totalClimbHeight, 12u);
    mission.HandleHeightChange(10); // not above the remembered score
    EXPECT_EQ(mission.totalClimbHeight, 12u);
    mission.UnsubscribeFromEvents();

    PlayerManager::ResetRunData();
    mission.SubscribeToEvents();
    PlayerManager::SetHeight(13);
    EXPECT_EQ(mission.totalClimbHeight, 24u);

    // Through a portal the next scene resubscribes with the carried score as its start.
    mission.UnsubscribeFromEvents();
    PlayerManager::EnterPortal();
    mission.SubscribeToEvents();
    EXPECT_EQ(mission.currentAreaMaxClimbHeight, 12u);
    PlayerManager::SetHeight(4); // row 3 of the new map: score 15
    EXPECT_EQ(mission.totalClimbHeight, 27u);

    // A jump of several rows counts them all, even past the goal.
    game::TotalClimbHeightMission small(1, 5);
    small.SubscribeToEvents();
    PlayerManager::SetHeight(10); // score 21 from 15
    EXPECT_TRUE(small.Complete());
    EXPECT_EQ(small.totalClimbHeight, 6u);
    EXPECT_EQ(small.PercentComplete(), 120.0f);
}

TEST_F(MissionTest, ACompleteClimbMissionStillRemembersTheScoreWhenItsSceneStarts) {
    game::TotalClimbHeightMission mission(1, 0);
    PlayerManager::previousMapsHeightTravelled = 40;
    mission.SubscribeToEvents();
    EXPECT_EQ(mission.currentAreaMaxClimbHeight, 40u);
    EXPECT_FALSE(mission.subscribed);
}

TEST_F(MissionTest, ADestroyedTurretCountsForBothBlockAndTurretMissions) {
    game::TotalBlocksCrushedMission blocks(2, 200);
    game::TotalTurretKillsMission turrets(2, 3);
    blocks.SubscribeToEvents();
    turrets.SubscribeToEvents();
    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::OnTurretBreak.Raise();
    EXPECT_EQ(blocks.totalBlocksCrushed, 1u);
    EXPECT_EQ(turrets.totalTurretKills, 1u);
}

TEST_F(MissionTest, ASingleRunCountStartsAgainAtTheNextFreshRun) {
    auto& missions = Profile().MissionList;
    missions.clear();
    missions.push_back(std::make_unique<game::SingleRunBlocksCrushedMission>(1, 50));
    missions.push_back(std::make_unique<game::TotalBlocksCrushedMission>(1, 200));
    missions.push_back(std::make_unique<game::SingleRunCratesMission>(1, 2));
    auto& run = static_cast<game::SingleRunBlocksCrushedMission&>(*missions[0]);
    auto& lifetime = static_cast<game::TotalBlocksCrushedMission&>(*missions[1]);
    PlayerManager::PopulateCurrentGoals();
    PlayerManager::ResetRunData();
    PlayerManager::SubscribeToMissionEvents();
    for (int i = 0; i < 49; ++i) {
        PlayerManager::OnBlockBreak.Raise();
    }
    PlayerManager::UnsubscribeFromMissionEvents(); // the run ends
    EXPECT_FALSE(run.Complete());
    EXPECT_EQ(run.singleRunBlocksCrushed, 49u);

    PlayerManager::PopulateCurrentGoals();
    PlayerManager::ResetRunData();
    PlayerManager::SubscribeToMissionEvents();
    EXPECT_EQ(run.singleRunBlocksCrushed, 0u);
    EXPECT_EQ(lifetime.totalBlocksCrushed, 49u);
}

TEST_F(MissionTest, TwoWorldsOfOneRunAddUp) {
    game::SingleRunBlocksCrushedMission blocks(1, 50);
    game::SingleRunClimbHeightMission climb(3, 125);
    PlayerManager::ResetRunData();
    blocks.SubscribeToEvents();
    climb.SubscribeToEvents();
    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::SetHeight(11); // score 10
    blocks.UnsubscribeFromEvents();
    climb.UnsubscribeFromEvents();

    PlayerManager::EnterPortal();
    blocks.SubscribeToEvents();
    climb.SubscribeToEvents();
    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::SetHeight(6); // score 15
    EXPECT_EQ(blocks.singleRunBlocksCrushed, 2u);
    EXPECT_EQ(climb.singleRunClimbHeight, 15u);
}

TEST_F(MissionTest, PortalsOfTheTutorialRunDoNotCount) {
    game::SingleRunPortalsMission mission(1, 1);
    Profile().HasFinishedTutorial = false;
    mission.SubscribeToEvents();
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_EQ(mission.singleRunPortalsTaken, 0u);
    Profile().HasFinishedTutorial = true;
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_TRUE(mission.Complete());
}

TEST_F(MissionTest, CrystalPunchesAndDestroyedBlocksAreCountedApart) {
    game::SingleRunCrystalsCrushedMission crystals(2, 20);
    game::SingleRunBlocksCrushedMission blocks(1, 50);
    crystals.SubscribeToEvents();
    blocks.SubscribeToEvents();
    PlayerManager::OnCrystalBreak.Raise();
    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(crystals.singleRunCrystalsCrushed, 1u);
    EXPECT_EQ(blocks.singleRunBlocksCrushed, 1u);
}

} // namespace
