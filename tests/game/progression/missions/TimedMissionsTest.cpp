#include "game/progression/missions/TimedMissions.h"

#include "game/framework/QGameManager.h"
#include "game/progression/missions/MissionFixture.h"

namespace {

using game::Critter;
using game::KillTurretsQuicklyMission;
using game::PlayerManager;
using game::QGameManager;
using missions_test::MissionTest;

class TurretWindowTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        runner = &MakeRunner();
        mission.SubscribeToEvents();
    }

    static void Turret() { PlayerManager::OnTurretBreak.Raise(); }

    game::QRoutine* runner = nullptr;
    KillTurretsQuicklyMission mission{4, 2, 30.0f};
};

TEST_F(TurretWindowTest, ASecondTurretInsideTheWindowCompletes) {
    EXPECT_EQ(mission.Parameters, (game::MissionParameters{{"2", "30"}}));
    Turret();
    RunSeconds(29.0f);
    EXPECT_FALSE(mission.Complete());
    Turret();
    EXPECT_TRUE(mission.Complete());
    EXPECT_EQ(Stars(), 1u);
    EXPECT_TRUE(LoggedCompletion("Missions/KillTurretsQuicklyMission"));

    // Completion stops the window's timer: it keeps its count and its time.
    const float timer = mission.turretTimer;
    RunSeconds(5.0f);
    EXPECT_EQ(mission.turretTimer, timer);
    EXPECT_EQ(mission.turretsKilled, 2u);
}

TEST_F(TurretWindowTest, ATurretAfterTheWindowClosedOpensANewOne) {
    Turret();
    RunSeconds(31.0f);
    EXPECT_EQ(mission.turretsKilled, 0u); // the window closed at 30 s
    EXPECT_EQ(mission.turretTimer, 0.0f);
    Turret();
    EXPECT_FALSE(mission.Complete());
    EXPECT_EQ(mission.turretsKilled, 1u);
    RunSeconds(4.0f);
    Turret();
    EXPECT_TRUE(mission.Complete());
}

TEST_F(TurretWindowTest, ATurretAfterTheWindowRanOutButBeforeItsTimerNoticedDoesNotCount) {
    mission.turretsKilled = 1;
    mission.turretTimer = 31.0f;
    Turret();
    EXPECT_EQ(mission.turretsKilled, 0u);
    EXPECT_EQ(mission.turretTimer, 0.0f);
    EXPECT_FALSE(mission.turretTimerRoutine.IsRunning());
    Turret(); // opens the next window
    EXPECT_EQ(mission.turretsKilled, 1u);
    EXPECT_TRUE(mission.turretTimerRoutine.IsRunning());
}

TEST_F(TurretWindowTest, PausingTheGameStopsTheWindow) {
    Turret();
    RunSeconds(10.0f);
    int holder = 0;
    game::KXTime::Pause(&holder);
    RunSeconds(60.0f);
    game::KXTime::UnPause(&holder);
    RunSeconds(10.0f);
    EXPECT_EQ(mission.turretsKilled, 1u);
    Turret();
    EXPECT_TRUE(mission.Complete());
}

TEST_F(TurretWindowTest, AFreshRunClearsTheWindowAndStopsItsTimer) {
    Turret();
    RunSeconds(5.0f);
    mission.Reset();
    EXPECT_EQ(mission.turretsKilled, 0u);
    EXPECT_EQ(mission.turretTimer, 0.0f);
    EXPECT_FALSE(mission.turretTimerRoutine.IsRunning());
    RunSeconds(1.0f);
    EXPECT_EQ(mission.turretTimer, 0.0f);
}

TEST_F(TurretWindowTest, AnOpenWindowRunsOnInTheNextWorldsScene) {
    Turret();
    RunSeconds(20.0f);
    // A portal: the scene and its runner go; the next scene has its own.
    mission.UnsubscribeFromEvents();
    engine::Destroy(runner->gameObject());
    RunSeconds(1.0f);
    EXPECT_FALSE(mission.turretTimerRoutine.IsRunning());
    MakeRunner();
    mission.SubscribeToEvents();
    RunSeconds(11.0f);
    EXPECT_EQ(mission.turretsKilled, 0u); // 20 s + 11 s: the window closed
    Turret();
    EXPECT_FALSE(mission.Complete());
}

TEST_F(MissionTest, AMissionGoneWhileItsWindowIsOpenLeavesNoTimerBehind) {
    MakeRunner();
    auto mission = std::make_unique<KillTurretsQuicklyMission>(4, 2, 30.0f);
    mission->SubscribeToEvents();
    PlayerManager::OnTurretBreak.Raise();
    ASSERT_TRUE(mission->turretTimerRoutine.IsRunning());
    const engine::RoutineHandle timer = mission->turretTimerRoutine;
    mission.reset();
    EXPECT_FALSE(timer.IsRunning());
    RunSeconds(1.0f);
}

TEST_F(MissionTest, WithoutARunnerTheWindowCannotOpenAndSaysSo) {
    KillTurretsQuicklyMission mission(4, 2, 30.0f);
    mission.SubscribeToEvents();
    PlayerManager::OnTurretBreak.Raise();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QRoutine"));
    EXPECT_EQ(mission.turretsKilled, 1u);
}

struct RunTimerCase {
    std::string name;
    float goalTime;
    std::uint32_t goalPortals;
    std::vector<float> portalTimes;
    bool completes;
};

void PrintTo(const RunTimerCase& c, std::ostream* out) {
    *out << c.name;
}

class ClearEnvQuicklyTest : public MissionTest, public testing::WithParamInterface<RunTimerCase> {};

TEST_P(ClearEnvQuicklyTest, ThePortalGoalMustBeReachedBeforeTheGoalTime) {
    const auto& c = GetParam();
    game::ClearEnvQuicklyMission mission(4, c.goalTime, c.goalPortals);
    mission.SubscribeToEvents();
    for (const float time : c.portalTimes) {
        QGameManager::RunTimer = time;
        PlayerManager::OnPortalTaken.Raise();
    }
    EXPECT_EQ(mission.Complete(), c.completes);
    EXPECT_EQ(Stars(), c.completes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    RunTimer, ClearEnvQuicklyTest,
    testing::Values(RunTimerCase{"FirstPortalAt59", 60.0f, 1, {59.0f}, true},
                    RunTimerCase{"FirstPortalAt61", 60.0f, 1, {61.0f}, false},
                    RunTimerCase{"LaterPortalsCannotMakeUpForIt", 60.0f, 1, {61.0f, 75.0f}, false},
                    RunTimerCase{"SecondPortalBefore90", 90.0f, 2, {40.0f, 89.0f}, true},
                    RunTimerCase{"SecondPortalAfter90", 90.0f, 2, {40.0f, 91.0f}, false},
                    RunTimerCase{"OnePortalOfTwo", 90.0f, 2, {40.0f}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, ClearEnvQuicklyLogsEachPortalAndResetsPerRun) {
    game::ClearEnvQuicklyMission mission(3, 60.0f, 1);
    EXPECT_EQ(mission.Name, "Missions/ClearEnvQuicklyMission_Single");
    EXPECT_EQ(mission.Parameters, (game::MissionParameters{{"1", "60"}}));
    EXPECT_EQ(game::ClearEnvQuicklyMission(5, 90.0f, 2).Name, "Missions/ClearEnvQuicklyMission");
    mission.SubscribeToEvents();
    QGameManager::RunTimer = 61.5f;
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Portals taken: 1 of 1, Timer 61.5 GoalTime 60"));
    mission.Reset();
    EXPECT_EQ(mission.portalsTaken, 0u);
    QGameManager::RunTimer = 10.0f;
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_TRUE(mission.Complete());
}

TEST_F(MissionTest, SpendingTheKeyStartsTheCarryOver) {
    game::CarryKeyThroughPortalMission mission(5, 2);
    mission.SubscribeToEvents();
    PlayerManager::OnPortalTaken.Raise(); // no key
    EXPECT_EQ(mission.portalsTakenWithKey, 0u);
    PlayerManager::GiveKey();
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_EQ(mission.portalsTakenWithKey, 1u);
    PlayerManager::RemoveKey(); // spent on a secret-room door
    PlayerManager::GiveKey();
    EXPECT_EQ(mission.portalsTakenWithKey, 0u);
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_FALSE(mission.Complete());
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_TRUE(mission.Complete());
}

TEST_F(MissionTest, ShatterflameCountsOnlyWhileItStillProtects) {
    PlayerManager::IncreaseCritterSlots(1);
    Profile().UnlockedCritters.Set(static_cast<int>(Critter::Shatterflame), true);
    Profile().UnlockedCritters.Set(static_cast<int>(Critter::Mantis), true);
    game::CarryShatterflameThroughPortalMission mission(5, 3);
    mission.SubscribeToEvents();
    PlayerManager::OnPortalTaken.Raise(); // not equipped
    EXPECT_EQ(mission.portalsTakenWithShatterflame, 0u);

    PlayerManager::EquipCritter(Critter::Shatterflame, 0);
    PlayerManager::OnPortalTaken.Raise();
    PlayerManager::OnPortalTaken.Raise();
    game::QCritter::OnCritterFollowerRelease.Raise(Critter::Mantis);
    EXPECT_EQ(mission.portalsTakenWithShatterflame, 2u);
    game::QCritter::OnCritterFollowerRelease.Raise(Critter::Shatterflame);
    EXPECT_EQ(mission.portalsTakenWithShatterflame, 0u);

    PlayerManager::UsedShatterflameThisRun = true;
    PlayerManager::OnPortalTaken.Raise();
    EXPECT_EQ(mission.portalsTakenWithShatterflame, 0u);
    mission.portalsTakenWithShatterflame = 2;
    mission.Reset();
    EXPECT_EQ(mission.portalsTakenWithShatterflame, 0u);
}

} // namespace
