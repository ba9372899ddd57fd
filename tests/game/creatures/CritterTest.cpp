#include "game/creatures/AgentBehavior.h"
#include "game/framework/DesignValues.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/creatures/CritterFixture.h"

#include <cmath>

namespace {

using agent_test::CritterTest;
using game::Critter;
using game::MoveDirection;
using game::PlayerManager;

constexpr float kTolerance = 1e-3f;
// Waits of the routine runner and of the replay may end a frame either side of the exact time.
constexpr float kOneFrame = agent_test::kFrame + 1e-4f;

class CritterTimingTest : public CritterTest {
protected:
    template <class Condition> float Until(Condition condition, float limit = 2.0f) {
        for (int frame = 1; static_cast<float>(frame) * agent_test::kFrame <= limit; ++frame) {
            Step();
            if (condition()) {
                return static_cast<float>(frame) * agent_test::kFrame;
            }
        }
        return -1.0f;
    }
};

TEST_F(CritterTest, AWildCritterIsAlertedWithinThreeColumnsAndFiveRowsAndCalmsAtEight) {
    struct Case {
        int dx, dy;
        bool alert, safe;
    };
    const Case cases[] = {
        {3, 5, true, false},  {-3, -5, true, false}, {4, 0, false, false}, {0, 6, false, false},
        {7, 7, false, false}, {8, 0, false, true},   {0, -8, false, true}, {-9, 3, false, true},
    };
    game::QCritter& critter = Wild(6);
    critter.StopMovingRoutine();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        PlayerAt(6 + c.dx, c.dy);
        EXPECT_EQ(critter.isWithinAlertRange(), c.alert);
        EXPECT_EQ(critter.isWithinSafeRange(), c.safe);
    }
}

TEST_F(CritterTest, AFreshAlertHopsBackAndOnlyAWildCritterSlowsDown) {
    struct Case {
        const char* name;
        bool follower;
        bool alerted;
        bool zudododed;
        float speed;
    };
    const Case cases[] = {
        {"calm", false, false, false, 0.8f},         {"alerted", false, true, false, 0.85f},
        {"calm, Zudododed", false, false, true, 0.96f}, {"alerted, Zudododed", false, true, true, 1.02f},
        {"follower", true, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().CritterSlots = 1;
        PlayerManager::UnlockCritter(Critter::Zudododed);
        PlayerManager::EquipCritter(c.zudododed ? Critter::Zudododed : Critter::None, 0);
        game::QCritter& critter = c.follower ? Follower(2, 0) : Wild(2);
        critter.StopMovingRoutine();
        critter.Alerted = c.alerted;
        EXPECT_NEAR(critter.GetSpeedModifier(), c.speed, kTolerance);
        engine::Destroy(critter.gameObject());
    }

    game::QCritter& critter = Wild(4);
    critter.StopMovingRoutine();
    critter.actions.clear();
    PlayerAt(6, 0);
    critter.checkForAlert();
    EXPECT_TRUE(critter.Alerted);
    EXPECT_TRUE(game::Is<game::BackHopBehavior>(critter.Behavior));
}

TEST_F(CritterTest, TheHopTakesItsBaseTimeAndForAWildCritterASignedShareForEveryRow) {
    struct Case {
        const char* name;
        bool follower;
        int behaviour; // 0 move, 1 back hop, 2 correction
        int rows;      // the target's row above the critter's
        float duration;
    };
    const Case cases[] = {
        {"a wild step", false, 0, 0, 0.4f},         {"a wild hop up two rows", false, 0, 2, 0.7f},
        {"a back hop", false, 1, 0, 0.3f},          {"a back hop up a row", false, 1, 1, 0.45f},
        {"a correction a row below", false, 2, -1, 0.15f}, {"a follower's hop up two rows", true, 0, 2, 0.3f},
    };
    Build({"..........", "..##......", ".###......", "##########"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::QCritter& critter = c.follower ? Follower(1, 0) : Wild(1);
        critter.StopMovingRoutine();
        critter.MoveTo(1, 2);
        if (c.behaviour == 1) {
            critter.Behavior = std::make_shared<game::BackHopBehavior>(critter);
        } else if (c.behaviour == 2) {
            critter.Behavior = std::make_shared<game::CorrectPositionBehavior>(critter);
        } else if (!c.follower) {
            critter.Behavior = std::make_shared<game::MoveBehavior>(critter);
        }
        critter.NextBlock = world->GetBlock(2, 2 + c.rows);
        float total = 0.0f;
        float jumpEnd = 0.0f;
        critter.hop(total, jumpEnd, false);
        EXPECT_NEAR(total + jumpEnd, c.duration, kTolerance);
        // The three clips fill the hop at the critter's own pace.
        const float speed = critter.GetSpeedModifier();
        const float scale = (0.1f + 0.15f + 0.1f) / c.duration * speed;
        EXPECT_NEAR(jumpEnd, 0.1f / scale, kTolerance);
        EXPECT_NEAR(critter.Animator()->state().GetCurrent(0).timeScale(), scale, kTolerance);
        engine::tween::KillTweensOf(critter.transform());
        engine::Destroy(critter.gameObject());
        Step();
    }
}

TEST_F(CritterTimingTest, FollowersStandBehindByTheirSlotShadedAndLayeredAndRepeatAStepLaterForEach) {
    struct Case {
        int slot;
        float offset, tint;
        int order;
        float delay;
    };
    const Case cases[] = {{0, 25, 0.92f, 0, 0.3f}, {1, 50, 0.84f, -1, 0.4f}, {2, 75, 0.76f, -2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        game::QCritter& follower = Follower(3, c.slot);
        EXPECT_EQ(follower.FollowerSlot, c.slot + 1);
        EXPECT_NEAR(follower.transform().position().x, 3 * game::Block::Size - c.offset, kTolerance);
        EXPECT_NEAR(follower.GetFollowerOffset().x, -c.offset, kTolerance);
        EXPECT_NEAR(Tint(follower), c.tint, kTolerance);
        EXPECT_EQ(SortingOrder(follower), c.order);
        PlayerSteps(4, 0);
        EXPECT_NEAR(Until([&] { return follower.CurrentlyMoving; }), c.delay, kOneFrame);
        Until([&] { return !follower.CurrentlyMoving; });
        EXPECT_EQ(follower.X(), 4);
        Step();
        EXPECT_NEAR(follower.transform().position().x, 4 * game::Block::Size - c.offset, 0.5f);
        engine::Destroy(follower.gameObject());
        Step();
    }
}

TEST_F(CritterTimingTest, TwoQuickStepsAreBothRepeatedTheSecondRightAfterTheFirst) {
    game::QCritter& follower = Follower(3, 0);
    PlayerSteps(4, 0);
    StepSeconds(0.1f);
    PlayerSteps(5, 0);
    // 0.3 s of delay, then two hops of 0.3 s back to back.
    EXPECT_NEAR(Until([&] { return follower.X() == 4; }), 0.6f - 0.1f, 2 * kOneFrame);
    EXPECT_NEAR(Until([&] { return follower.X() == 5; }), 0.3f, 2 * kOneFrame);
    EXPECT_TRUE(follower.followerTargets.empty());
    EXPECT_FALSE(follower.followRoutine.IsSet());
}

TEST_F(CritterTest, AStepHeardWhileHiddenIsLoggedAndDropped) {
    game::QCritter& follower = Follower(3, 0);
    follower.gameObject().SetActive(false);
    PlayerSteps(4, 0);
    EXPECT_TRUE(follower.followerTargets.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(CritterTest, AStepHeardWhileMovingOrRidingOnlyWaitsInTheQueue) {
    game::QCritter& follower = Follower(3, 0);
    follower.CurrentlyMoving = true;
    PlayerSteps(4, 0);
    EXPECT_FALSE(follower.followRoutine.IsSet());
    follower.CurrentlyMoving = false;
    player->InElevator = true;
    PlayerSteps(5, 0);
    EXPECT_FALSE(follower.followRoutine.IsSet());
    EXPECT_EQ(follower.followerTargets.size(), 2u);
    player->InElevator = false;
    follower.CorrectOffsetInstantly();
    EXPECT_TRUE(follower.followerTargets.empty()) << "a correction empties the queue";
}

// Faults built soundly.

TEST_F(CritterTest, TheCrittersScaleKeepsTheSignOfItsFacing) {
    struct Case {
        bool follower;
        MoveDirection facing;
        float x;
    };
    const Case cases[] = {{false, MoveDirection::Left, -0.75f},
                          {false, MoveDirection::Right, 0.75f},
                          {true, MoveDirection::Left, -0.75f},
                          {true, MoveDirection::Right, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.follower << " " << static_cast<int>(c.facing));
        game::QCritter& critter = c.follower ? Follower(5, 0, Critter::Mantis, c.facing) : Wild(5, c.facing);
        critter.StopMovingRoutine();
        EXPECT_EQ(critter.Facing, c.facing);
        EXPECT_NEAR(critter.transform().localScale().x, c.x, kTolerance);
        EXPECT_NEAR(critter.transform().localScale().y, 0.75f, kTolerance);
        engine::Destroy(critter.gameObject());
    }
}

TEST_F(CritterTimingTest, AFollowerStoppedMidReplayRepeatsTheNextStep) {
    game::QCritter& follower = Follower(3, 0);
    PlayerSteps(4, 0);
    StepSeconds(0.1f);
    ASSERT_TRUE(follower.followRoutine.IsRunning());
    follower.CorrectOffsetInstantly();
    EXPECT_FALSE(follower.followRoutine.IsSet());
    PlayerSteps(4, 0);
    EXPECT_GT(Until([&] { return follower.X() == 4; }), 0.0f);
}

TEST_F(CritterTest, ABlockFallReachesOnlyTheWildCrittersStillLoose) {
    struct Case {
        const char* name;
        int kind; // 0 loose, 1 switched off by a catch, 2 hidden by a catch, 3 follower
        bool falls;
    };
    const Case cases[] = {{"loose", 0, true}, {"caught", 1, false}, {"caught and hidden", 2, false}, {"follower", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({"..............", "##############"});
        game::QCritter& critter = c.kind == 3 ? Follower(6, 0) : Wild(6);
        critter.StopMovingRoutine();
        if (c.kind == 1) {
            critter.SetEnabled(false);
        } else if (c.kind == 2) {
            critter.SetEnabled(false);
            critter.gameObject().SetActive(false);
        }
        world->GetBlockData(6, 0)->SetSolidLayers(0);
        critters->HandleCritterFallAt(6, 0);
        EXPECT_EQ(critter.inHangtime, c.falls);
        engine::Destroy(critter.gameObject());
        Step();
    }
}

TEST_F(CritterTest, AMissingTemplateMakesNoCritterAndSaysSo) {
    critters->critterTemplates.clear();
    game::ScopedSharedRandom draws(game::SeededRandom::Scripted({0.0}));
    EXPECT_EQ(critters->SpawnCritterAt(3, 0), nullptr);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u) << "the type is drawn, no facing";
    EXPECT_EQ(game::QCritterManager::SpawnCritterFollowerAt(3, 0, MoveDirection::Right, Critter::Mantis, 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No critter template for Mantis"));
    EXPECT_TRUE(critters->critters.empty());
    EXPECT_TRUE(critters->CritterFollowers().empty());
    EXPECT_EQ(critters->critterCount, 0);
}

TEST_F(CritterTimingTest, TheFlashGoesBackToItsPoolWhenItsClipEnds) {
    struct Case {
        bool small;
        float scale;
        float back; // the clip is 0.5 s, twice as fast when small
    };
    const Case cases[] = {{true, 0.25f, 0.25f}, {false, 0.5f, 0.5f}};
    game::QCritter& follower = Follower(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small);
        const int idle = IdleFlashes();
        critters->CritterFlash(follower, c.small);
        ASSERT_EQ(IdleFlashes(), idle - 1);
        EXPECT_NEAR(Until([&] { return IdleFlashes() == idle; }), c.back, kOneFrame);
    }
}

TEST_F(CritterTest, TheFlashSitsAboveTheCritterSizedAndFaintOnItsOwnLayer) {
    game::QCritter& follower = Follower(3, 0);
    engine::GameObject* flash = critters->CritterFlash(follower, true);
    ASSERT_NE(flash, nullptr);
    const auto* skeleton = flash->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0).animationName(), "PortalFlash");
    EXPECT_NEAR(skeleton->GetColor().a, 0.9f, kTolerance);
    EXPECT_NEAR(skeleton->timeScale(), 2.0f, kTolerance);
    EXPECT_NEAR(flash->transform().position().y, follower.transform().position().y + 98.0f, kTolerance);
    EXPECT_NEAR(flash->transform().localScale().x, 0.25f, kTolerance);
    EXPECT_EQ(flash->layer(), 11);
}

} // namespace
