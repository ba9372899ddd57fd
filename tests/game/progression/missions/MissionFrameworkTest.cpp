#include "game/progression/MissionRecords.h"
#include "game/progression/missions/FeatMissions.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/SingleRunMissions.h"
#include "game/progression/missions/TimedMissions.h"

#include <vector>

namespace {

using game::PlayerManager;
using game::SingleRunBlocksCrushedMission;
using game::TotalBlocksCrushedMission;
using missions_test::MissionTest;
using Lines = std::vector<std::string>;

TEST_F(MissionTest, CountedProgressShowsCounterOverGoalAndAnUnclampedPercent) {
    TotalBlocksCrushedMission mission(1, 3);
    EXPECT_EQ(mission.FormattedCompletion(), "0/3");
    EXPECT_EQ(mission.PercentComplete(), 0.0f);
    mission.SubscribeToEvents();

    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(mission.FormattedCompletion(), "1/3");
    EXPECT_EQ(mission.PercentComplete(), 100.0f / 3.0f);
    EXPECT_FALSE(mission.Complete());

    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(mission.FormattedCompletion(), "3/3");
    EXPECT_EQ(mission.PercentComplete(), 100.0f);
    EXPECT_TRUE(mission.Complete());

    // A kind that counts in jumps may show more than 100.
    mission.totalBlocksCrushed = 5;
    EXPECT_EQ(mission.PercentComplete(), 500.0f / 3.0f);
    // The product is formed in unsigned 32-bit arithmetic: 50 000 000 × 100 wraps to 705 032 704.
    mission.totalBlocksCrushed = 50'000'000;
    mission.goalCrushes = 1;
    EXPECT_EQ(mission.PercentComplete(), 705032704.0f);
}

TEST_F(MissionTest, AGoalOfNothingShowsAsDone) {
    TotalBlocksCrushedMission mission(1, 0);
    EXPECT_TRUE(mission.IsComplete());
    EXPECT_EQ(mission.PercentComplete(), 100.0f);
    EXPECT_EQ(mission.FormattedCompletion(), "0/0");
}

TEST_F(MissionTest, DoneOrNotKindsShowOneHundredOrZeroAndNoText) {
    game::CatchACritterMission mission(2);
    EXPECT_EQ(mission.PercentComplete(), 0.0f);
    EXPECT_EQ(mission.FormattedCompletion(), "");
    mission.missionComplete = true;
    EXPECT_EQ(mission.PercentComplete(), 100.0f);
    EXPECT_EQ(mission.FormattedCompletion(), "");
}

TEST_F(MissionTest, SubscriptionAttachesOneHandlerOnceAndNeverForACompleteMission) {
    TotalBlocksCrushedMission complete(1, 0);
    complete.SubscribeToEvents();
    EXPECT_FALSE(complete.subscribed);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 0u);

    TotalBlocksCrushedMission mission(1, 5);
    mission.SubscribeToEvents();
    mission.SubscribeToEvents();
    EXPECT_TRUE(mission.subscribed);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 1u);
    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(mission.totalBlocksCrushed, 1u);

    mission.UnsubscribeFromEvents();
    mission.UnsubscribeFromEvents();
    EXPECT_FALSE(mission.subscribed);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 0u);
}

TEST_F(MissionTest, UnsubscribingRemovesOnlyThisMissionsHandler) {
    TotalBlocksCrushedMission first(1, 5);
    TotalBlocksCrushedMission second(1, 5);
    first.SubscribeToEvents();
    second.SubscribeToEvents();
    first.UnsubscribeFromEvents();

    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(first.totalBlocksCrushed, 0u);
    EXPECT_EQ(second.totalBlocksCrushed, 1u);

    // A mission marked subscribed whose handler was never attached finds nothing to remove.
    first.subscribed = true;
    first.UnsubscribeFromEvents();
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 1u);
}

TEST_F(MissionTest, CompletionLogsDetachesThenAddsTheStar) {
    TotalBlocksCrushedMission mission(1, 1);
    mission.SubscribeToEvents();
    bool subscribedWhenStarred = true;
    PlayerManager::OnStarChange.AddCallback(
        &mission, [&](std::int32_t) { subscribedWhenStarred = mission.subscribed; });

    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::OnBlockBreak.Raise();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Mission Complete:Missions/TotalBlocksCrushedMission"));
    EXPECT_FALSE(subscribedWhenStarred);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 0u);
    EXPECT_EQ(Stars(), 1u);
    EXPECT_EQ(mission.totalBlocksCrushed, 1u);
    EXPECT_EQ(events.lines,
              (Lines{"OnStarChange 1", "OnMissionComplete Missions/TotalBlocksCrushedMission 1"}));
    EXPECT_TRUE(SaveRequested());
    PlayerManager::OnStarChange.RemoveAll(&mission);
}

TEST_F(MissionTest, DebugCompletionAddsAStarButLeavesTheMissionIncomplete) {
    TotalBlocksCrushedMission mission(1, 2);
    mission.SubscribeToEvents();
    mission.DEBUG_CompleteMission();
    EXPECT_TRUE(mission.DEBUG_Complete);
    EXPECT_FALSE(mission.Complete());
    EXPECT_FALSE(mission.subscribed);
    EXPECT_EQ(Stars(), 1u);

    // It can still be earned for real, for a second star.
    mission.SubscribeToEvents();
    PlayerManager::OnBlockBreak.Raise();
    PlayerManager::OnBlockBreak.Raise();
    EXPECT_TRUE(mission.Complete());
    EXPECT_EQ(Stars(), 2u);
}

TEST_F(MissionTest, AMissionCompletingInsideARaiseLetsTheRaiseGoOn) {
    TotalBlocksCrushedMission first(1, 1);
    SingleRunBlocksCrushedMission second(1, 2);
    TotalBlocksCrushedMission third(1, 1);
    first.SubscribeToEvents();
    second.SubscribeToEvents();
    third.SubscribeToEvents();

    PlayerManager::OnBlockBreak.Raise(); // first and third complete and detach themselves during the raise
    EXPECT_EQ(first.totalBlocksCrushed, 1u);
    EXPECT_EQ(second.singleRunBlocksCrushed, 1u);
    EXPECT_EQ(third.totalBlocksCrushed, 1u);
    EXPECT_EQ(Stars(), 2u);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 1u);

    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(first.totalBlocksCrushed, 1u);
    EXPECT_TRUE(second.Complete());
    EXPECT_EQ(Stars(), 3u);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 0u);
}

TEST_F(MissionTest, AMissionDestroyedWhileSubscribedIsNoLongerCalled) {
    auto mission = std::make_unique<TotalBlocksCrushedMission>(1, 1);
    mission->SubscribeToEvents();
    mission.reset();
    PlayerManager::OnBlockBreak.Raise();
    EXPECT_EQ(Stars(), 0u);
}

TEST_F(MissionTest, MissingParametersTravelWithTheStarAsNone) {
    game::CatchACritterMission mission(2);
    mission.SubscribeToEvents();
    PlayerManager::OnCritterGet.Raise(game::Critter::Mantis);
    EXPECT_FALSE(mission.Parameters.has_value());
    EXPECT_EQ(events.lines, (Lines{"OnCritterGet Mantis", "OnStarChange 1",
                                   "OnMissionComplete Missions/CatchACritterMission"}));
}

} // namespace
