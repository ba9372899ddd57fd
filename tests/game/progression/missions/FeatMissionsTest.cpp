#include "game/progression/missions/FeatMissions.h"

#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/TimedMissions.h"

#include <functional>
#include <vector>

namespace {

using game::Critter;
using game::DeathType;
using game::Hat;
using game::Mission;
using game::PlayableCharacter;
using game::PlayerManager;
using game::QGroundEnemy;
using game::QPlayer;
using missions_test::MissionTest;

void Wear(Hat hat) {
    PlayerManager::UnlockHat(hat);
    PlayerManager::EquipHat(hat);
}

void PlayAs(PlayableCharacter character) {
    PlayerManager::UnlockCharacter(character);
    PlayerManager::SetActiveCharacter(character);
}

void Fall(int rows) {
    for (int i = 0; i < rows; ++i) {
        PlayerManager::OnPlayerFall.Raise();
    }
}

void SlideTo(int column) {
    PlayerManager::OnPlayerSlide.Raise();
    QPlayer::Instance->CurrentBlock.SetX(column);
    PlayerManager::OnInkSlideEnd.Raise();
}

// A done-or-not kind, what it needs, and the events that complete it: all but the last leave it undone.
struct FeatCase {
    std::string name;
    std::function<std::unique_ptr<Mission>()> make;
    std::function<void()> setup;
    std::vector<std::function<void()>> steps;
    std::string term;
    bool singleRun;
};

void PrintTo(const FeatCase& c, std::ostream* out) {
    *out << c.name;
}

template <class Kind, class... Args> std::function<std::unique_ptr<Mission>()> Make(Args... args) {
    return [=] { return std::unique_ptr<Mission>(std::make_unique<Kind>(args...)); };
}

class DoneOrNotKindTest : public MissionTest, public testing::WithParamInterface<FeatCase> {};

TEST_P(DoneOrNotKindTest, TheFeatCompletesItOnce) {
    const auto& c = GetParam();
    MakePlayer(10);
    c.setup();
    const auto mission = c.make();
    EXPECT_EQ(mission->Name, c.term);
    EXPECT_EQ(dynamic_cast<game::ISingleRunMission*>(mission.get()) != nullptr, c.singleRun);
    mission->SubscribeToEvents();
    for (std::size_t i = 0; i + 1 < c.steps.size(); ++i) {
        c.steps[i]();
        EXPECT_FALSE(mission->Complete()) << "after step " << i;
    }
    EXPECT_EQ(mission->PercentComplete(), 0.0f);
    c.steps.back()();
    EXPECT_TRUE(mission->Complete());
    EXPECT_EQ(mission->PercentComplete(), 100.0f);
    EXPECT_EQ(mission->FormattedCompletion(), "");
    EXPECT_TRUE(LoggedCompletion(c.term));
    EXPECT_FALSE(mission->subscribed);
    EXPECT_EQ(Stars(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Feats, DoneOrNotKindTest,
    testing::Values(
        FeatCase{"KillToadWithArmyHelmet",
                 Make<game::KillToadWithArmyHelmetMission>(2),
                 [] { Wear(Hat::ArmyHelmet); },
                 {[] { QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Lava); },
                  [] { QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Player); }},
                 "Missions/KillToadWithArmyHelmetMission",
                 false},
        FeatCase{"CatchACritter",
                 Make<game::CatchACritterMission>(2),
                 [] {},
                 {[] { PlayerManager::OnCritterGet.Raise(Critter::Mantis); }},
                 "Missions/CatchACritterMission",
                 false},
        FeatCase{"HackTurretAsNinjaPipwick",
                 Make<game::HackTurretAsNinjaPipwickMission>(5),
                 [] {},
                 {[] { PlayerManager::OnZapkinTurretHack.Raise(); },
                  [] {
                      PlayAs(PlayableCharacter::PipwickNinja);
                      PlayerManager::OnZapkinTurretHack.Raise();
                  }},
                 "Missions/HackTurretAsNinjaPipwickMission",
                 true},
        FeatCase{"KillXToadsWithButtSlam",
                 Make<game::KillXToadsWithButtSlamMission>(5, 2u),
                 [] {},
                 {[] { PlayerManager::OnButtSlamEnemiesKilled.Raise(1); },
                  [] { PlayerManager::OnButtSlamEnemiesKilled.Raise(1); },
                  [] { PlayerManager::OnButtSlamEnemiesKilled.Raise(2); }},
                 "Missions/KillXToadsWithButtSlamMission",
                 true},
        FeatCase{"FallXBlocksWithoutDying",
                 Make<game::FallXBlocksWithoutDyingMission>(3, 6u),
                 [] {},
                 {[] { Fall(5); }, [] { PlayerManager::OnPlayerLand.Raise(); }, [] { Fall(6); },
                  [] { PlayerManager::OnPlayerLand.Raise(); }},
                 "Missions/FallXBlocksWithoutDyingMission",
                 true},
        FeatCase{"SlideXBlocksWithoutDying",
                 Make<game::SlideXBlocksWithoutDyingMission>(4, 6u),
                 [] {},
                 {[] { SlideTo(5); }, [] { SlideTo(11); }},
                 "Missions/SlideXBlocksWithoutDyingMission",
                 true},
        FeatCase{"ClearEnvQuickly",
                 Make<game::ClearEnvQuicklyMission>(5, 90.0f, 2u),
                 [] { game::QGameManager::RunTimer = 30.0f; },
                 {[] { PlayerManager::OnPortalTaken.Raise(); }, [] { PlayerManager::OnPortalTaken.Raise(); }},
                 "Missions/ClearEnvQuicklyMission",
                 true},
        FeatCase{"CarryKeyThroughPortal",
                 Make<game::CarryKeyThroughPortalMission>(5, 2u),
                 [] { PlayerManager::GiveKey(); },
                 {[] { PlayerManager::OnPortalTaken.Raise(); }, [] { PlayerManager::OnPortalTaken.Raise(); }},
                 "Missions/CarryKeyThroughPortalMission",
                 true},
        FeatCase{"CarryShatterflameThroughPortal",
                 Make<game::CarryShatterflameThroughPortalMission>(5, 2u),
                 [] {
                     PlayerManager::IncreaseCritterSlots(1);
                     PlayerManager::Instance().UnlockedCritters.Set(static_cast<int>(Critter::Shatterflame),
                                                                    true);
                     PlayerManager::EquipCritter(Critter::Shatterflame, 0);
                 },
                 {[] { PlayerManager::OnPortalTaken.Raise(); }, [] { PlayerManager::OnPortalTaken.Raise(); }},
                 "Missions/CarryShatterflameThroughPortalMission",
                 true}),
    [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, TheHelmetMissionNeedsThePlayersKillWithTheHelmetOn) {
    game::KillToadWithArmyHelmetMission mission(2);
    mission.SubscribeToEvents();
    Wear(Hat::Pirate3Point);
    QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Player);
    Wear(Hat::ArmyHelmet);
    QGroundEnemy::OnGroundEnemyDeath.Raise(DeathType::Lava);
    EXPECT_FALSE(mission.Complete());
}

TEST_F(MissionTest, ASlamShortOfTheGoalIsLoggedAndForgotten) {
    game::KillXToadsWithButtSlamMission mission(5, 2);
    mission.SubscribeToEvents();
    PlayerManager::OnButtSlamEnemiesKilled.Raise(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "singleSlamToadsKilled 1 goal 2"));
    EXPECT_EQ(mission.singleSlamToadsKilled, 0u);
    EXPECT_FALSE(mission.Complete());
    PlayerManager::OnButtSlamEnemiesKilled.Raise(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "singleSlamToadsKilled 3 goal 2"));
    EXPECT_TRUE(mission.Complete());
    EXPECT_EQ(mission.singleSlamToadsKilled, 3u);
}

TEST_F(MissionTest, AFallCountsOnlyItsOwnRowsAndOnlyWhenThePlayerLandsAlive) {
    QPlayer& player = MakePlayer(3);
    game::FallXBlocksWithoutDyingMission mission(3, 6);
    mission.SubscribeToEvents();
    Fall(5);
    PlayerManager::OnPlayerLand.Raise(); // clears the count
    Fall(1);
    PlayerManager::OnPlayerLand.Raise();
    EXPECT_FALSE(mission.Complete());
    EXPECT_EQ(mission.singleFallBlocksFallen, 0u);

    player.Alive = false;
    Fall(8);
    PlayerManager::OnPlayerLand.Raise();
    EXPECT_FALSE(mission.Complete());
    EXPECT_EQ(mission.singleFallBlocksFallen, 0u);

    Fall(4);
    mission.Reset();
    EXPECT_EQ(mission.singleFallBlocksFallen, 0u);
}

TEST_F(MissionTest, AFallWithoutAPlayerInTheSceneDoesNotComplete) {
    game::FallXBlocksWithoutDyingMission mission(3, 6);
    mission.SubscribeToEvents();
    Fall(6);
    PlayerManager::OnPlayerLand.Raise();
    EXPECT_FALSE(mission.Complete());
}

TEST_F(MissionTest, ASlideCountsTheColumnsCoveredAndNeedsThePlayerAlive) {
    QPlayer& player = MakePlayer(10);
    game::SlideXBlocksWithoutDyingMission mission(4, 6);
    mission.SubscribeToEvents();
    player.Alive = false;
    SlideTo(4);
    EXPECT_FALSE(mission.Complete());
    EXPECT_EQ(mission.slideStartX, 0.0f);
    EXPECT_EQ(mission.singleSlideBlocksSlid, 0.0f);

    player.Alive = true;
    player.CurrentBlock.SetX(10);
    SlideTo(4);
    EXPECT_TRUE(mission.Complete());
    EXPECT_EQ(mission.slideStartX, 10.0f);
    EXPECT_EQ(mission.singleSlideBlocksSlid, 6.0f);
}

TEST_F(MissionTest, ASlideThatEndsWithoutInkEyeIsNotHeardAtItsEnd) {
    MakePlayer(10);
    game::SlideXBlocksWithoutDyingMission mission(4, 6);
    mission.SubscribeToEvents();
    PlayerManager::OnPlayerSlide.Raise();
    QPlayer::Instance->CurrentBlock.SetX(2); // the end of a slide without InkEye raises nothing
    EXPECT_FALSE(mission.Complete());
    EXPECT_EQ(mission.slideStartX, 10.0f);
    mission.Reset();
    EXPECT_EQ(mission.slideStartX, 0.0f);
}

TEST_F(MissionTest, OnlyCoinsOfOneSweepOfTheAuraCount) {
    game::CollectCoinsWithSingleMantisMoveMission mission(4, 5);
    mission.SubscribeToEvents();
    for (int i = 0; i < 6; ++i) {
        PlayerManager::DoNutPickupEvent(false);
    }
    EXPECT_EQ(mission.mantisMoveCoins, 0u);
    for (int i = 0; i < 4; ++i) {
        PlayerManager::DoNutPickupEvent(true);
    }
    EXPECT_EQ(mission.FormattedCompletion(), "4/5");
    EXPECT_EQ(mission.PercentComplete(), 80.0f);
    PlayerManager::OnMantisMoveEnd.Raise();
    EXPECT_EQ(mission.mantisMoveCoins, 0u);
    for (int i = 0; i < 5; ++i) {
        PlayerManager::DoNutPickupEvent(true);
    }
    EXPECT_TRUE(mission.Complete());
}

TEST_F(MissionTest, BeingGivenTheCatchMissionIsRememberedForGood) {
    game::CatchACritterMission complete(2);
    complete.missionComplete = true;
    complete.SubscribeToEvents();
    EXPECT_FALSE(Profile().HasBeenGivenCatchACritterMission);

    game::CatchACritterMission mission(2);
    mission.SubscribeToEvents();
    EXPECT_TRUE(Profile().HasBeenGivenCatchACritterMission);
    PlayerManager::OnCritterGet.Raise(Critter::Mantis);
    EXPECT_TRUE(mission.Complete());
    EXPECT_TRUE(Profile().HasBeenGivenCatchACritterMission);
}

} // namespace
