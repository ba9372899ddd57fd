#include "game/progression/missions/MissionRoster.h"

#include "engine/core/Random.h"
#include "game/progression/MissionRecords.h"
#include "game/progression/missions/FeatMissions.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/SingleRunMissions.h"
#include "game/progression/missions/TimedMissions.h"

#include <map>
#include <vector>

namespace {

using game::Mission;
using game::MissionParameters;
using game::PlayerManager;
using missions_test::FlagMission;
using missions_test::MissionTest;
using Texts = std::vector<std::string>;

std::string KindOf(const Mission& mission) {
    const auto* kind = game::MissionRecords::Find(mission);
    return kind != nullptr ? kind->className : "?";
}

struct RosterEntry {
    std::int32_t tier;
    std::string kind;
    std::string term;
    MissionParameters parameters;
};

RosterEntry Entry(std::int32_t tier, const std::string& kind, MissionParameters parameters,
                  const std::string& suffix = "") {
    return {tier, kind, "Missions/" + kind + suffix, std::move(parameters)};
}

const std::vector<RosterEntry>& ConstructionOrder() {
    static const std::vector<RosterEntry> roster = {
        Entry(1, "SingleRunBlocksCrushedMission", Texts{"50"}),
        Entry(1, "TotalClimbHeightMission", Texts{"300"}),
        Entry(1, "SingleRunCratesMission", Texts{"2"}),
        Entry(1, "TotalElevatorsMission", Texts{"3"}),
        Entry(1, "SingleRunPortalsMission", Texts{"1"}, "_Single"),
        Entry(2, "TotalBlocksCrushedMission", Texts{"200"}),
        Entry(2, "TotalSecretRoomsMission", Texts{"1"}, "_Single"),
        Entry(2, "TotalSlimeDodgesMission", Texts{"10"}),
        Entry(2, "TotalTurretKillsMission", Texts{"3"}),
        Entry(2, "SingleRunCoinsMission", Texts{"50"}),
        Entry(2, "SingleRunCrystalsCrushedMission", Texts{"20"}),
        Entry(2, "CatchACritterMission", std::nullopt),
        Entry(2, "KillToadWithArmyHelmetMission", std::nullopt),
        Entry(3, "SingleRunBlocksCrushedMission", Texts{"75"}),
        Entry(3, "SingleRunClimbHeightMission", Texts{"125"}),
        Entry(3, "SingleRunCratesMission", Texts{"6"}),
        Entry(3, "TotalToadKillsMission", Texts{"10"}),
        Entry(3, "TotalSecretRoomsMission", Texts{"3"}),
        Entry(3, "SingleRunSlimeDodgesMission", Texts{"4"}),
        Entry(3, "SingleRunTurretKillsMission", Texts{"3"}),
        Entry(3, "SingleRunElevatorsMission", Texts{"2"}),
        Entry(3, "FallXBlocksWithoutDyingMission", Texts{"6"}),
        Entry(3, "ClearEnvQuicklyMission", Texts{"1", "60"}, "_Single"),
        Entry(4, "TotalBlocksCrushedMission", Texts{"500"}),
        Entry(4, "TotalClimbHeightMission", Texts{"1000"}),
        Entry(4, "TotalCratesMission", Texts{"25"}),
        Entry(4, "SingleRunToadKillsMission", Texts{"4"}),
        Entry(4, "SingleRunSecretRoomsMission", Texts{"2"}),
        Entry(4, "SingleRunCrystalsCrushedMission", Texts{"60"}),
        Entry(4, "KillTurretsQuicklyMission", Texts{"2", "30"}),
        Entry(4, "SingleRunPortalsMission", Texts{"3"}),
        Entry(4, "ClearEnvQuicklyMission", Texts{"1", "45"}, "_Single"),
        Entry(4, "TotalCoinsWearingPirateHatMission", Texts{"300"}),
        Entry(4, "CollectCoinsWithSingleMantisMoveMission", Texts{"5"}),
        Entry(4, "SlideXBlocksWithoutDyingMission", Texts{"6"}),
        Entry(5, "SingleRunBlocksCrushedMission", Texts{"200"}),
        Entry(5, "SingleRunClimbHeightMission", Texts{"250"}),
        Entry(5, "SingleRunCratesMission", Texts{"15"}),
        Entry(5, "TotalToadKillsMission", Texts{"20"}),
        Entry(5, "SingleRunSlimeDodgesMission", Texts{"15"}),
        Entry(5, "SingleRunTurretKillsMission", Texts{"15"}),
        Entry(5, "SingleRunCoinsMission", Texts{"150"}),
        Entry(5, "SingleRunElevatorsMission", Texts{"4"}),
        Entry(5, "CarryKeyThroughPortalMission", Texts{"2"}),
        Entry(5, "ClearEnvQuicklyMission", Texts{"2", "90"}),
        Entry(5, "KillXToadsWithButtSlamMission", Texts{"2"}),
        Entry(5, "CarryShatterflameThroughPortalMission", Texts{"3"}),
        Entry(5, "HackTurretAsNinjaPipwickMission", std::nullopt),
    };
    return roster;
}

std::vector<std::int32_t> Tiers(const game::MissionRoster::MissionList& missions) {
    std::vector<std::int32_t> tiers;
    for (const auto& mission : missions) {
        tiers.push_back(mission->Tier);
    }
    return tiers;
}

std::vector<std::int32_t> ExpectedTiers() {
    std::vector<std::int32_t> tiers;
    for (const auto& [tier, count] :
         std::vector<std::pair<int, int>>{{1, 5}, {2, 8}, {3, 10}, {4, 12}, {5, 13}}) {
        tiers.insert(tiers.end(), static_cast<std::size_t>(count), tier);
    }
    return tiers;
}

// The missions of one tier as "kind term", in list order.
std::vector<std::string> TierContents(const game::MissionRoster::MissionList& missions, std::int32_t tier) {
    std::vector<std::string> contents;
    for (const auto& mission : missions) {
        if (mission->Tier == tier) {
            contents.push_back(KindOf(*mission) + " " + mission->Name);
        }
    }
    return contents;
}

TEST(MissionRosterTest, TheRosterIsBuiltInItsOrderWithTheTuningGoals) {
    const auto missions = game::MissionRoster::Build();
    const auto& expected = ConstructionOrder();
    ASSERT_EQ(missions.size(), expected.size());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(missions[i]->Tier, expected[i].tier);
        EXPECT_EQ(KindOf(*missions[i]), expected[i].kind);
        EXPECT_EQ(missions[i]->Name, expected[i].term);
        EXPECT_EQ(missions[i]->Parameters, expected[i].parameters);
        EXPECT_FALSE(missions[i]->Complete());
        EXPECT_FALSE(missions[i]->subscribed);
    }
    EXPECT_EQ(Tiers(missions), ExpectedTiers());
}

TEST_F(MissionTest, ANewProfileOrdersItsRosterOnlyInsideTiers) {
    const auto& first = Profile().MissionList;
    EXPECT_EQ(Tiers(first), ExpectedTiers());
    EXPECT_EQ(Profile().CurrentMissionIndices, (std::array<std::int32_t, 3>{-1, -1, -1}));

    const PlayerManager second;
    EXPECT_EQ(Tiers(second.MissionList), ExpectedTiers());
    const auto built = game::MissionRoster::Build();
    bool anyTierDiffers = false;
    for (std::int32_t tier = 1; tier <= 5; ++tier) {
        auto a = TierContents(first, tier);
        auto b = TierContents(second.MissionList, tier);
        anyTierDiffers = anyTierDiffers || a != b;
        auto c = TierContents(built, tier);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::sort(c.begin(), c.end());
        EXPECT_EQ(a, c);
        EXPECT_EQ(b, c);
    }
    EXPECT_TRUE(anyTierDiffers);
}

struct OrderCase {
    std::string name;
    std::vector<float> draws;
    // Positions in construction order of the first five (tier 1) after ordering.
    std::vector<std::size_t> tierOne;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class RosterOrderTest : public testing::TestWithParam<OrderCase> {
protected:
    void TearDown() override { engine::Random::SetSource(nullptr); }
};

TEST_P(RosterOrderTest, KeysOfDrawPlusTwiceTheTierSortStably) {
    const auto& c = GetParam();
    engine::Random::SetSource(std::make_unique<engine::ScriptedRandomSource>(c.draws));
    const auto built = game::MissionRoster::Build();
    auto ordered = game::MissionRoster::Build();
    game::MissionRoster::Order(ordered);
    EXPECT_EQ(Tiers(ordered), ExpectedTiers());
    for (std::size_t i = 0; i < c.tierOne.size(); ++i) {
        EXPECT_EQ(KindOf(*ordered[i]) + ordered[i]->Name,
                  KindOf(*built[c.tierOne[i]]) + built[c.tierOne[i]]->Name)
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, RosterOrderTest,
    testing::Values(OrderCase{"EqualDrawsKeepConstructionOrder", {0.5f}, {0, 1, 2, 3, 4}},
                    OrderCase{"FallingDrawsReverseATier", {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}, {4, 3, 2, 1, 0}},
                    // A tier's top key (1 + 2) stays below the next tier's lowest (0 + 4).
                    OrderCase{"BothEndsOfTheRangeKeepTiersApart", {1.0f, 0.0f}, {1, 3, 0, 2, 4}}),
    [](const auto& info) { return info.param.name; });

// A list of flag missions, complete where the text holds "x".
void SetFlags(const std::string& flags) {
    auto& missions = PlayerManager::Instance().MissionList;
    missions.clear();
    for (const char flag : flags) {
        missions.push_back(flag == 'n' ? nullptr : std::make_unique<FlagMission>(flag == 'x'));
    }
}

struct GroupCase {
    std::string name;
    std::string flags; // x complete, o incomplete, n an empty entry
    std::array<std::int32_t, 3> before;
    std::array<std::int32_t, 3> after;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

class PopulateCurrentGoalsTest : public MissionTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(PopulateCurrentGoalsTest, TheFirstGroupWithAnIncompleteMissionBecomesCurrent) {
    const auto& c = GetParam();
    SetFlags(c.flags);
    Profile().CurrentMissionIndices = c.before;
    PlayerManager::PopulateCurrentGoals();
    EXPECT_EQ(Profile().CurrentMissionIndices, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, PopulateCurrentGoalsTest,
    testing::Values(GroupCase{"NewList", "oooooo", {-1, -1, -1}, {0, 1, 2}},
                    GroupCase{"FirstGroupDone", "xxxxoo", {0, 1, 2}, {3, 4, 5}},
                    GroupCase{"OneDoneStaysCurrent", "xoooo", {0, 1, 2}, {0, 1, 2}},
                    GroupCase{"AllDoneLeavesTheIndices", "xxxxxx", {3, 4, 5}, {3, 4, 5}},
                    GroupCase{"EmptyEntriesCountAsDone", "xxxnxnoxx", {0, 1, 2}, {6, 7, 8}},
                    GroupCase{"LeftoversNeverBecomeCurrent", "xxxxo", {0, 1, 2}, {0, 1, 2}},
                    GroupCase{"TooShort", "oo", {-1, -1, -1}, {-1, -1, -1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, OnANewRosterTheFirstGroupIsThreeTierOneMissions) {
    PlayerManager::PopulateCurrentGoals();
    EXPECT_EQ(Profile().CurrentMissionIndices, (std::array<std::int32_t, 3>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        Profile().MissionList[static_cast<std::size_t>(i)] = std::make_unique<FlagMission>(true);
    }
    PlayerManager::PopulateCurrentGoals();
    EXPECT_EQ(Profile().CurrentMissionIndices, (std::array<std::int32_t, 3>{3, 4, 5}));
    // Groups straddle tiers.
    EXPECT_EQ(Profile().MissionList[5]->Tier, 2);
}

FlagMission& FlagAt(std::size_t index) {
    return static_cast<FlagMission&>(*PlayerManager::Instance().MissionList[index]);
}

TEST_F(MissionTest, TheCurrentMissionsSubscribeOnlyAfterTheTutorial) {
    SetFlags("oooooo");
    Profile().CurrentMissionIndices = {3, 4, 5};
    Profile().HasFinishedTutorial = false;
    PlayerManager::SubscribeToMissionEvents();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(FlagAt(i).subscribed) << i;
    }

    Profile().HasFinishedTutorial = true;
    PlayerManager::SubscribeToMissionEvents();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(FlagAt(i).subscribed, i >= 3) << i;
    }

    PlayerManager::UnsubscribeFromMissionEvents();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(FlagAt(i).subscribed) << i;
        EXPECT_EQ(FlagAt(i).unsubscriptions, i >= 3 ? 1 : 0) << i;
    }
}

TEST_F(MissionTest, SubscriptionWalksSkipIndicesOutsideTheListAndEmptyEntries) {
    SetFlags("onoo");
    for (const auto indices :
         {std::array<std::int32_t, 3>{-1, -1, -1}, std::array<std::int32_t, 3>{1, 4, 100},
          std::array<std::int32_t, 3>{-5, 1, 3}}) {
        Profile().CurrentMissionIndices = indices;
        PlayerManager::SubscribeToMissionEvents();
        PlayerManager::UnsubscribeFromMissionEvents();
    }
    EXPECT_EQ(FlagAt(0).subscriptions, 0);
    EXPECT_EQ(FlagAt(2).subscriptions, 0);
    EXPECT_EQ(FlagAt(3).subscriptions, 1);
    EXPECT_EQ(FlagAt(3).unsubscriptions, 1);
}

TEST_F(MissionTest, ARunResetSkipsEmptyEntriesAndClearsTheCurrentSingleRunMissions) {
    auto& missions = Profile().MissionList;
    missions.clear();
    missions.push_back(std::make_unique<game::SingleRunCoinsMission>(1, 10));
    missions.push_back(nullptr);
    missions.push_back(std::make_unique<game::SingleRunCratesMission>(1, 10));
    static_cast<game::SingleRunCoinsMission&>(*missions[0]).singleRunCoins = 4;
    static_cast<game::SingleRunCratesMission&>(*missions[2]).singleRunCratesCrushed = 3;
    PlayerManager::PopulateCurrentGoals();
    PlayerManager::ResetRunData();
    PlayerManager::SubscribeToMissionEvents();
    EXPECT_EQ(static_cast<game::SingleRunCoinsMission&>(*missions[0]).singleRunCoins, 0u);
    EXPECT_EQ(static_cast<game::SingleRunCratesMission&>(*missions[2]).singleRunCratesCrushed, 0u);
    EXPECT_TRUE(missions[0]->subscribed);
    EXPECT_TRUE(missions[2]->subscribed);
    PlayerManager::UnsubscribeFromMissionEvents();
    EXPECT_FALSE(missions[0]->subscribed);
}

} // namespace
