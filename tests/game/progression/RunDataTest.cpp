#include "ProfileFixture.h"

#include <limits>
#include <memory>

namespace {

using game::PlayerManager;
using progression_test::ProfileTest;
using Lines = std::vector<std::string>;

struct AddCoinsCase {
    const char* name;
    std::uint32_t balance;
    bool strongbox;
    std::uint32_t amount;
    std::uint32_t expectedBalance;
    Lines expectedEvents;
};

void PrintTo(const AddCoinsCase& c, std::ostream* os) {
    *os << c.name;
}

class AddCoinsTest : public ProfileTest, public testing::WithParamInterface<AddCoinsCase> {};

TEST_P(AddCoinsTest, FillsUpToTheCapAndTellsWhatWasAdded) {
    const auto& c = GetParam();
    Profile().CoinCount = c.balance;
    if (c.strongbox) {
        Profile().UnlockedTreasure.push_back(game::Treasure::Strongbox);
    }
    PlayerManager::AddCoins(c.amount);
    EXPECT_EQ(Profile().CoinCount, c.expectedBalance);
    EXPECT_EQ(events.lines, c.expectedEvents);
    const bool added = c.expectedBalance > c.balance;
    EXPECT_EQ(Profile().playerStats.TotalCoins,
              static_cast<std::int32_t>(added ? c.expectedBalance - c.balance : 0));
    EXPECT_EQ(SaveRequested(), added);
}

constexpr std::uint32_t kHuge = std::numeric_limits<std::uint32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Wallet, AddCoinsTest,
    testing::Values(AddCoinsCase{"OneBelowTheCap", 499, false, 1, 500, {"OnCoinChange 1"}},
                    AddCoinsCase{"PastTheCap", 495, false, 10, 500, {"OnCoinChange 5"}},
                    AddCoinsCase{"AtTheCap", 500, false, 1, 500, {}},
                    AddCoinsCase{"StrongboxRaisesTheCap", 500, true, 10, 510, {"OnCoinChange 10"}},
                    AddCoinsCase{"PastTheStrongboxCap", 1995, true, 10, 2000, {"OnCoinChange 5"}},
                    AddCoinsCase{"AtTheStrongboxCap", 2000, true, 1, 2000, {}},
                    AddCoinsCase{"StoredAboveTheCapIsKept", 700, false, 5, 700, {}},
                    AddCoinsCase{"ZeroAddsNothing", 10, false, 0, 10, {}},
                    AddCoinsCase{"HugeAmountDoesNotWrap", 10, false, kHuge, 500, {"OnCoinChange 490"}},
                    AddCoinsCase{"HugeAmountWithStrongbox", 1999, true, kHuge, 2000, {"OnCoinChange 1"}}),
    [](const testing::TestParamInfo<AddCoinsCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, LifetimeCoinsStopAtTheirLargestValue) {
    Profile().playerStats.TotalCoins = std::numeric_limits<std::int32_t>::max() - 2;
    PlayerManager::AddCoins(100);
    EXPECT_EQ(Profile().CoinCount, 100u);
    EXPECT_EQ(Profile().playerStats.TotalCoins, std::numeric_limits<std::int32_t>::max());
}

TEST_F(ProfileTest, AtMaxNutsFollowsTheCap) {
    Profile().CoinCount = 499;
    EXPECT_FALSE(PlayerManager::AtMaxNuts());
    PlayerManager::AddCoins(1);
    EXPECT_TRUE(PlayerManager::AtMaxNuts());
    Profile().UnlockedTreasure.push_back(game::Treasure::Strongbox);
    EXPECT_FALSE(PlayerManager::AtMaxNuts());
}

struct SubtractCase {
    std::uint32_t balance;
    std::uint32_t amount;
    std::uint32_t expectedBalance;
    std::string expectedEvent;
};

void PrintTo(const SubtractCase& c, std::ostream* os) {
    *os << c.balance << " - " << c.amount;
}

class SubtractCoinsTest : public ProfileTest, public testing::WithParamInterface<SubtractCase> {};

TEST_P(SubtractCoinsTest, StopsAtZeroAndTellsTheAmountAsked) {
    const auto& c = GetParam();
    Profile().CoinCount = c.balance;
    Profile().playerStats.TotalCoins = 900;
    PlayerManager::SubtractCoins(c.amount);
    EXPECT_EQ(Profile().CoinCount, c.expectedBalance);
    EXPECT_EQ(events.lines, Lines{c.expectedEvent});
    EXPECT_EQ(Profile().playerStats.TotalCoins, 900);
    EXPECT_TRUE(SaveRequested());
}

INSTANTIATE_TEST_SUITE_P(Wallet, SubtractCoinsTest,
                         testing::Values(SubtractCase{30, 50, 0, "OnCoinChange -50"},
                                         SubtractCase{300, 250, 50, "OnCoinChange -250"},
                                         SubtractCase{450, 450, 0, "OnCoinChange -450"},
                                         // Amounts and balances beyond the signed range neither wrap nor add.
                                         SubtractCase{10, kHuge, 0, "OnCoinChange -2147483648"},
                                         SubtractCase{3'000'000'000u, 1, 2'999'999'999u, "OnCoinChange -1"}));

TEST_F(ProfileTest, AddStarCountsTellsTheStarThenTheMission) {
    PlayerManager::AddStar("Missions/TotalCoinsMission", std::vector<std::string>{"300"});
    PlayerManager::AddStar("Missions/CatchACritterMission", std::nullopt);
    EXPECT_EQ(Profile().StarCount, 2u);
    EXPECT_EQ(Profile().playerStats.TotalStars, 2);
    EXPECT_EQ(events.lines, (Lines{"OnStarChange 1", "OnMissionComplete Missions/TotalCoinsMission 300",
                                   "OnStarChange 2", "OnMissionComplete Missions/CatchACritterMission"}));
    EXPECT_TRUE(SaveRequested());
}

struct Banner {
    int shown = 0;
    void OnMission(const std::string&, const game::MissionParameters&) { ++shown; }
    void OnCoins(std::int32_t) { ++shown; }
};

TEST_F(ProfileTest, ResetEventsKeepsTheMissionBannerButNotTheCoinCounter) {
    Banner banner, counter;
    PlayerManager::OnMissionComplete.Add(&banner, &Banner::OnMission);
    PlayerManager::OnCoinChange.Add(&counter, &Banner::OnCoins);
    PlayerManager::ResetEvents();
    PlayerManager::AddStar("Missions/X", std::nullopt);
    PlayerManager::AddCoins(3);
    EXPECT_EQ(banner.shown, 1);
    EXPECT_EQ(counter.shown, 0);
    PlayerManager::OnMissionComplete.Remove(&banner, &Banner::OnMission);
}

TEST_F(ProfileTest, TheKeyIsGivenAndUsed) {
    PlayerManager::GiveKey();
    EXPECT_TRUE(PlayerManager::Key);
    PlayerManager::RemoveKey();
    EXPECT_FALSE(PlayerManager::Key);
    EXPECT_EQ(events.lines, (Lines{"OnKeyChange 1", "OnKeyChange 0"}));
}

// One step of a climb: the height given, then what must stand after it.
struct ClimbStep {
    std::uint32_t height;
    std::uint32_t expectedTotal;
    Lines expectedEvents;
};

void Climb(const std::vector<ClimbStep>& steps, Lines& heard) {
    for (const auto& step : steps) {
        SCOPED_TRACE(step.height);
        heard.clear();
        PlayerManager::SetHeight(step.height);
        EXPECT_EQ(PlayerManager::TotalHeight(), step.expectedTotal);
        EXPECT_EQ(heard, step.expectedEvents);
    }
}

TEST_F(ProfileTest, ClimbingAfterTheTutorialRaisesTheScoreBestAndRows) {
    Profile().HasFinishedTutorial = true;
    PlayerManager::ResetRunData();
    Climb({{0, 0, {}},
           {1, 0, {}},
           {2, 1, {"OnHeightChange 1"}},
           {11, 10, {"OnHeightChange 10"}},
           {6, 10, {}},
           {11, 10, {}},
           {12, 11, {"OnHeightChange 11"}}},
          events.lines);
    EXPECT_EQ(Profile().BestScore, 11u);
    EXPECT_EQ(Profile().playerStats.TotalRows, 11);
    EXPECT_TRUE(SaveRequested());
}

TEST_F(ProfileTest, ClimbingBelowTheBestCountsRowsWithoutASave) {
    Profile().HasFinishedTutorial = true;
    Profile().BestScore = 50;
    PlayerManager::ResetRunData();
    PlayerManager::SetHeight(21);
    EXPECT_EQ(Profile().BestScore, 50u);
    EXPECT_EQ(Profile().playerStats.TotalRows, 20);
    EXPECT_FALSE(SaveRequested());
    EXPECT_EQ(PlayerManager::BestScoreAtStart, 50u);
}

TEST_F(ProfileTest, ClimbingInTheTutorialOnlyTellsTheTutorial) {
    Profile().BestScore = 3;
    Climb({{1, 0, {}}, {4, 3, {"OnTutorialHeightChange 3"}}, {9, 8, {"OnTutorialHeightChange 8"}}},
          events.lines);
    EXPECT_EQ(Profile().BestScore, 3u);
    EXPECT_EQ(Profile().playerStats.TotalRows, 0);
}

TEST_F(ProfileTest, ARunThroughAPortalKeepsGrowingItsScore) {
    Profile().HasFinishedTutorial = true;
    PlayerManager::ResetRunData();
    PlayerManager::SetHeight(31);
    PlayerManager::EnterPortal();
    EXPECT_EQ(PlayerManager::World, 2);
    EXPECT_EQ(PlayerManager::currentMapHeight, 0u);
    // The next map starts low again; its rows add to those of the map left.
    Climb({{1, 30, {}}, {5, 34, {"OnHeightChange 34"}}, {11, 40, {"OnHeightChange 40"}}}, events.lines);
    EXPECT_EQ(Profile().playerStats.TotalRows, 40);
    EXPECT_EQ(Profile().BestScore, 40u);
}

TEST_F(ProfileTest, TheTutorialPortalStartsAFreshRunAtWorldOne) {
    PlayerManager::World = 1;
    PlayerManager::SetHeight(40);
    PlayerManager::EnterPortal();
    EXPECT_TRUE(Profile().HasFinishedTutorial);
    EXPECT_TRUE(game::QGameManager::ComingFromTutorial);
    EXPECT_EQ(PlayerManager::World, 1);
    EXPECT_EQ(PlayerManager::TotalHeight(), 0u);
    EXPECT_TRUE(SaveRequested());
    EXPECT_FALSE(game::QGameCenterManager::ForestCleared);
}

struct PortalCase {
    game::Environment environment;
    bool* flag;
};

void PrintTo(const PortalCase& c, std::ostream* os) {
    *os << game::ToString(c.environment);
}

class PortalClearTest : public ProfileTest, public testing::WithParamInterface<PortalCase> {};

TEST_P(PortalClearTest, LeavingAnEnvironmentMarksItClearedOnce) {
    const auto& c = GetParam();
    Profile().HasFinishedTutorial = true;
    PlayerManager::ResetRunData();
    game::EnvironmentManager::Environment = c.environment;
    PlayerManager::EnterPortal();
    PlayerManager::EnterPortal();
    EXPECT_EQ(PlayerManager::World, 3);
    const bool* flags[] = {&game::QGameCenterManager::DesertCleared, &game::QGameCenterManager::ForestCleared,
                           &game::QGameCenterManager::CaveCleared};
    for (const bool* flag : flags) {
        EXPECT_EQ(*flag, flag == c.flag);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Portal, PortalClearTest,
    testing::Values(PortalCase{game::Environment::Desert, &game::QGameCenterManager::DesertCleared},
                    PortalCase{game::Environment::Forest, &game::QGameCenterManager::ForestCleared},
                    PortalCase{game::Environment::Underground, &game::QGameCenterManager::CaveCleared},
                    PortalCase{game::Environment::Secret, nullptr}));

// A mission that counts its resets; single-run or not, complete or not.
class CountingMission : public game::Mission {
public:
    CountingMission(bool complete) : Mission("Missions/Counting", 1, std::nullopt), complete_(complete) {}
    bool IsComplete() const override { return complete_; }
    float PercentComplete() const override { return 0.0f; }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override {}
    void UnsubscribeFromEvents() override {}

private:
    bool complete_;
};

class SingleRunCountingMission : public CountingMission, public game::ISingleRunMission {
public:
    using CountingMission::CountingMission;
    void Reset() override { ++resets; }
    int resets = 0;
};

TEST_F(ProfileTest, ResetRunDataClearsTheRunAndTheSingleRunGoals) {
    auto& missions = Profile().MissionList;
    missions.clear();
    missions.push_back(std::make_unique<SingleRunCountingMission>(false)); // 0: reset
    missions.push_back(std::make_unique<SingleRunCountingMission>(true));  // 1: complete, kept
    missions.push_back(std::make_unique<CountingMission>(false));          // 2: lifetime kind
    missions.push_back(nullptr);                                           // 3: an empty entry
    missions.push_back(std::make_unique<SingleRunCountingMission>(false)); // 4: not current
    Profile().CurrentMissionIndices = {0, 1, 3};
    Profile().BestScore = 77;
    PlayerManager::Key = true;
    PlayerManager::previousMapsHeightTravelled = 5;
    PlayerManager::currentMapHeight = 6;
    PlayerManager::World = 4;
    PlayerManager::HasSeenReviveThisRound = true;
    PlayerManager::CaughtCritterThisRun = true;
    PlayerManager::UsedEnergyDeflectorThisRun = true;
    PlayerManager::UsedShatterflameThisRun = true;
    game::AdManager::HasSeenReviveThisRound = true;
    game::QHighScoreMarker::TriggeredHighscoreThisRun = true;
    game::QGameManager::RunTimer = 12.5f;
    game::QGameManager::ComingFromTutorial = true;

    PlayerManager::ResetRunData();

    EXPECT_FALSE(PlayerManager::Key);
    EXPECT_EQ(PlayerManager::TotalHeight(), 0u);
    EXPECT_EQ(PlayerManager::World, 1);
    EXPECT_EQ(PlayerManager::BestScoreAtStart, 77u);
    EXPECT_FALSE(PlayerManager::HasSeenReviveThisRound);
    EXPECT_FALSE(PlayerManager::CaughtCritterThisRun);
    EXPECT_FALSE(PlayerManager::UsedEnergyDeflectorThisRun);
    EXPECT_FALSE(PlayerManager::UsedShatterflameThisRun);
    EXPECT_FALSE(game::AdManager::HasSeenReviveThisRound);
    EXPECT_FALSE(game::QHighScoreMarker::TriggeredHighscoreThisRun);
    EXPECT_EQ(game::QGameManager::RunTimer, 0.0f);
    EXPECT_FALSE(game::QGameManager::ComingFromTutorial);
    EXPECT_EQ(static_cast<SingleRunCountingMission&>(*missions[0]).resets, 1);
    EXPECT_EQ(static_cast<SingleRunCountingMission&>(*missions[1]).resets, 0);
    EXPECT_EQ(static_cast<SingleRunCountingMission&>(*missions[4]).resets, 0);

    Profile().CurrentMissionIndices = {-1, 5, 40};
    PlayerManager::ResetRunData(); // indices outside the list are skipped
    EXPECT_EQ(static_cast<SingleRunCountingMission&>(*missions[0]).resets, 1);
}

} // namespace
