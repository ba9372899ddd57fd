/*
 * Checks how critters notice the player, how long and along what path they hop, how followers
 * replay the player's steps, and what the manager does with block falls, absent templates and
 * flashes. Most tests walk a table of cases, making a critter for each row through the fixture and
 * destroying it before the next. A critter's own routines are usually stopped first, so that only
 * the call under test moves it. Checks made without a frame step show what a call does at once;
 * timed ones advance frame by frame.
 */
#include "game/creatures/AgentBehavior.h"
#include "game/framework/DesignValues.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/creatures/CritterFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using agent_test::CritterTest;
using game::Critter;
using game::MoveDirection;
using game::PlayerManager;

// For values that are computed; times read off whole frames get kOneFrame instead.
constexpr float kTolerance = 1e-3f;
// Waits of the routine runner and of the replay may end a frame either side of the exact time.
constexpr float kOneFrame = agent_test::kFrame + 1e-4f;

// Adds a stopwatch in whole frames for the tests that measure when something happens.
class CritterTimingTest : public CritterTest {
protected:
    // Steps before it asks, so the earliest answer is one frame and a condition already true is
    // not reported as 0. The time counts from this call. When the limit runs out it gives -1,
    // which fails a comparison with a positive time.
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
    // Offsets of the player from the critter in column 6. The two ranges leave a gap where neither
    // holds, such as (4, 0). Each axis is judged by itself: (7, 7) is about 9.9 blocks away in a
    // straight line and still not safe, while (0, -8) is safe through its rows alone.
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
    // The equipped Zudododed multiplies a wild critter's pace by 1.2: 0.8 becomes 0.96 and 0.85
    // becomes 1.02. The follower row sets both conditions and must still give 1.
    const Case cases[] = {
        {"calm", false, false, false, 0.8f},         {"alerted", false, true, false, 0.85f},
        {"calm, Zudododed", false, false, true, 0.96f}, {"alerted, Zudododed", false, true, true, 1.02f},
        {"follower", true, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().CritterSlots = 1;
        PlayerManager::UnlockCritter(Critter::Zudododed);
        // The profile lasts through all rows, so a row without Zudododed has to put None into the
        // slot to clear what an earlier row left there.
        PlayerManager::EquipCritter(c.zudododed ? Critter::Zudododed : Critter::None, 0);
        game::QCritter& critter = c.follower ? Follower(2, 0) : Wild(2);
        critter.StopMovingRoutine();
        critter.Alerted = c.alerted;
        EXPECT_NEAR(critter.GetSpeedModifier(), c.speed, kTolerance);
        engine::Destroy(critter.gameObject());
    }

    // The player two columns away is inside the alert range of three. No frame is stepped, so
    // checkForAlert itself must set the flag and exchange the behaviour.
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
    // A wild critter's base time is 0.4 s for a step and 0.3 s for a back hop or a correction,
    // plus 0.15 s for every row up and minus as much for every row down. Two rows up give 0.4 +
    // 0.3 = 0.7, and a correction one row down gives 0.3 - 0.15 = 0.15. A follower takes 0.3 s
    // whatever the height.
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
        // Starting on row 2 leaves room for a target below: rows of -1 aims at row 1, rows of 2 at
        // row 4.
        critter.MoveTo(1, 2);
        if (c.behaviour == 1) {
            critter.Behavior = std::make_shared<game::BackHopBehavior>(critter);
        } else if (c.behaviour == 2) {
            critter.Behavior = std::make_shared<game::CorrectPositionBehavior>(critter);
        } else if (!c.follower) {
            critter.Behavior = std::make_shared<game::MoveBehavior>(critter);
        }
        critter.NextBlock = world->GetBlock(2, 2 + c.rows);
        // hop fills both: jumpEnd is the length of the end clip and total the time before it, so
        // only their sum is the whole hop.
        float total = 0.0f;
        float jumpEnd = 0.0f;
        critter.hop(total, jumpEnd, false);
        EXPECT_NEAR(total + jumpEnd, c.duration, kTolerance);
        // The three clips fill the hop at the critter's own pace.
        const float speed = critter.GetSpeedModifier();
        // The clips last 0.35 s together at normal speed. For the calm wild step of 0.4 s at pace
        // 0.8 the scale is 0.35 / 0.4 * 0.8 = 0.7, and the end clip takes 0.1 / 0.7, about 0.143
        // s.
        const float scale = (0.1f + 0.15f + 0.1f) / c.duration * speed;
        EXPECT_NEAR(jumpEnd, 0.1f / scale, kTolerance);
        EXPECT_NEAR(critter.Animator()->state().GetCurrent(0).timeScale(), scale, kTolerance);
        // hop has started tweens on this transform, so they are ended before the object they move
        // is destroyed.
        engine::tween::KillTweensOf(critter.transform());
        engine::Destroy(critter.gameObject());
        Step();
    }
}

// Where the body went during one hop, frame by frame.
struct HopPath {
    float firstSideways = -1.0f; // when x first left its start
    float peak = 0.0f;           // the highest y above the start
    // Cleared again if the body leaves the spot, so merely passing through the landing point does
    // not count.
    float landed = -1.0f;        // when the body came to rest at the landing
};

TEST_F(CritterTimingTest, AWildHopLeavesSidewaysLateAndPeaksHighAFollowerAndACorrectionArc) {
    struct Case {
        const char* name;
        bool follower;
        bool correcting;
        float landingX; // from the critter's block
        float sideways, peak, landed;
    };
    // A calm wild step of 0.4 s at 0.8: its end clip takes 1 / 7 s, the rest (0.2571 s) runs at 0.8, x from
    // a tenth of it on. A correction (0.3 s) hops a third as high back onto its own block; a follower's arc
    // fills its 0.3 s and lands at its offset.
    const float wild = (0.4f - 1.0f / 7.0f) / 0.8f;
    // The scale is 0.35 / 0.3 * 0.8 = 0.933, so the end clip takes 0.107 s. The remaining 0.193 s
    // at pace 0.8 makes about 0.241 s in the air.
    const float correction = (0.3f - 0.1f / (0.35f / 0.3f * 0.8f)) / 0.8f;
    // One block is 192 wide. The follower in the first slot lands 25 short of the block's point,
    // and the correction comes back to its own block, hence 0.
    const Case cases[] = {
        {"wild", false, false, 192.0f, 0.1f * wild, 80.0f, wild},
        {"correction", false, true, 0.0f, 0.0f, 80.0f / 3.0f, correction},
        {"follower", true, false, 192.0f - 25.0f, 0.0f, 80.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::QCritter& critter = c.follower ? Follower(3, 0) : Wild(3);
        Step(); // the manager starts a wild critter's loop once a player exists; stop it and stand still
        critter.StopFollowerRoutines();
        // The landing is measured from the block's point, but sideways movement and height from
        // where the body really starts, which differs for a displaced critter.
        const engine::Vector3 home = game::World::WorldPosition(3, 0);
        if (c.correcting) {
            critter.Behavior = std::make_shared<game::CorrectPositionBehavior>(critter);
            // Pushed 40 aside so that the correction has a way to go; without it x would never
            // change and firstSideways would stay -1.
            critter.transform().SetPosition(home + engine::Vector3{40.0f, 0.0f, 0.0f});
        } else if (!c.follower) {
            critter.Behavior = std::make_shared<game::MoveBehavior>(critter);
        }
        critter.NextBlock = world->GetBlock(c.correcting ? 3 : 4, 0);
        const engine::Vector3 start = critter.transform().position();
        critter.CurrentlyMoving = true; // as the move action does, so that no position check steps in
        float total = 0.0f;
        float jumpEnd = 0.0f;
        critter.hop(total, jumpEnd, false);
        HopPath path;
        // 0.6 s is well past the latest expected landing of about 0.32 s, so a body that moves off
        // again after landing is noticed.
        for (int frame = 1; frame * agent_test::kFrame <= 0.6f; ++frame) {
            Step();
            const float at = static_cast<float>(frame) * agent_test::kFrame;
            const engine::Vector3 now = critter.transform().position();
            if (path.firstSideways < 0.0f && std::abs(now.x - start.x) > 1e-3f) {
                path.firstSideways = at - agent_test::kFrame; // it left during the frame before
            }
            path.peak = std::max(path.peak, now.y - start.y);
            // Both axes must match, since a body in mid-air may already have the right x.
            const bool atRest = std::abs(now.x - (home.x + c.landingX)) < 1e-2f && std::abs(now.y - home.y) < 1e-2f;
            if (path.landed < 0.0f && atRest) {
                path.landed = at;
            } else if (!atRest) {
                path.landed = -1.0f;
            }
        }
        EXPECT_NEAR(path.firstSideways, c.sideways, kOneFrame);
        EXPECT_NEAR(path.peak, c.peak, 0.5f);
        EXPECT_NEAR(path.landed, c.landed, kOneFrame);
        engine::Destroy(critter.gameObject());
        Step();
    }

    // A hop completed in mid-air (a block falling away, a correction) lands the body at once for good.
    game::QCritter& critter = Wild(3);
    Step();
    critter.StopFollowerRoutines();
    critter.Behavior = std::make_shared<game::MoveBehavior>(critter);
    critter.NextBlock = world->GetBlock(4, 0);
    critter.CurrentlyMoving = true;
    float total = 0.0f;
    float jumpEnd = 0.0f;
    critter.hop(total, jumpEnd, false);
    // A wild hop is in the air for about 0.32 s, so at 0.1 s the body is still on its way.
    StepSeconds(0.1f);
    engine::tween::CompleteTweensOf(critter.transform());
    // Further frames show that no tween is left over to pull the body off its landing point.
    Step(4);
    EXPECT_NEAR(critter.transform().position().x, game::World::WorldPosition(4, 0).x, kTolerance);
    EXPECT_NEAR(critter.transform().position().y, game::World::WorldPosition(4, 0).y, kTolerance);
}

TEST_F(CritterTimingTest, FollowersStandBehindByTheirSlotShadedAndLayeredAndRepeatAStepLaterForEach) {
    struct Case {
        int slot;
        float offset, tint;
        int order;
        float delay;
    };
    // Each slot further back adds 25 to the offset, takes 0.08 off the tint, goes one layer down
    // and waits 0.1 s longer. Slot 2 stands 75 behind with a tint of 1 - 3 * 0.08 = 0.76.
    const Case cases[] = {{0, 25, 0.92f, 0, 0.3f}, {1, 50, 0.84f, -1, 0.4f}, {2, 75, 0.76f, -2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        game::QCritter& follower = Follower(3, c.slot);
        // The critter counts its slots from one, while the spawn call counts from zero.
        EXPECT_EQ(follower.FollowerSlot, c.slot + 1);
        EXPECT_NEAR(follower.transform().position().x, 3 * game::Block::Size - c.offset, kTolerance);
        EXPECT_NEAR(follower.GetFollowerOffset().x, -c.offset, kTolerance);
        EXPECT_NEAR(Tint(follower), c.tint, kTolerance);
        EXPECT_EQ(SortingOrder(follower), c.order);
        PlayerSteps(4, 0);
        // CurrentlyMoving turns true when the delay is over and the hop begins, so this measures
        // the delay alone.
        EXPECT_NEAR(Until([&] { return follower.CurrentlyMoving; }), c.delay, kOneFrame);
        Until([&] { return !follower.CurrentlyMoving; });
        EXPECT_EQ(follower.X(), 4);
        Step();
        EXPECT_NEAR(follower.transform().position().x, 4 * game::Block::Size - c.offset, 0.5f);
        engine::Destroy(follower.gameObject());
        Step();
    }
}

// The second step comes 0.1 s into the first one's delay, so it joins a replay already under way.
// Once both are done the queue must be empty and the routine handle cleared.
TEST_F(CritterTimingTest, TwoQuickStepsAreBothRepeatedTheSecondRightAfterTheFirst) {
    game::QCritter& follower = Follower(3, 0);
    PlayerSteps(4, 0);
    StepSeconds(0.1f);
    PlayerSteps(5, 0);
    // 0.3 s of delay, then two hops of 0.3 s back to back.
    EXPECT_NEAR(Until([&] { return follower.X() == 4; }), 0.6f - 0.1f, 2 * kOneFrame);
    // Counted from the end of the first hop: 0.3 s is the hop alone, so the second step gets no
    // delay of its own.
    EXPECT_NEAR(Until([&] { return follower.X() == 5; }), 0.3f, 2 * kOneFrame);
    EXPECT_TRUE(follower.followerTargets.empty());
    EXPECT_FALSE(follower.followRoutine.IsSet());
}

// The follower still hears the step while its object is off, as the log shows. Nothing may be
// queued, or it would replay an outdated step once it is shown again.
TEST_F(CritterTest, AStepHeardWhileHiddenIsLoggedAndDropped) {
    game::QCritter& follower = Follower(3, 0);
    follower.gameObject().SetActive(false);
    PlayerSteps(4, 0);
    EXPECT_TRUE(follower.followerTargets.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

// Either reason is enough to hold back the replay: the follower's own move, or the player's ride.
// The steps are kept in both cases, which is why two targets are waiting at the end.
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
    // The size is 0.75 on both axes; only the sign of x carries the facing, so code that rescales
    // a critter has to keep that sign.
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

TEST_F(CritterTest, AWildCritterTrailsItsEffectAndAFollowerNone) {
    for (const bool follower : {false, true}) {
        SCOPED_TRACE(follower);
        // Read anew for each row, so the check does not depend on whether the last critter's trail
        // has come back to the pool.
        const int idle = effects->CritterTrailPool()->Count();
        game::QCritter& critter = follower ? Follower(5, 0) : Wild(5);
        critter.StopMovingRoutine();
        Step(); // the trail comes when the critter starts
        EXPECT_EQ(effects->CritterTrailPool()->Count(), follower ? idle : idle - 1);
        engine::Destroy(critter.gameObject());
        Step();
    }
}

// The stop falls inside the 0.3 s delay, so the follower has not left column 3 and the same step
// can be announced again. The handle must read as unset after the stop. Until gives -1 if the
// replay never comes, so any positive time will do.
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
    // Switching off the component is enough to keep a caught critter from falling; hiding its
    // object as well must make no difference.
    const Case cases[] = {{"loose", 0, true}, {"caught", 1, false}, {"caught and hidden", 2, false}, {"follower", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each row, because the row before took away the ground at column 6.
        Build({"..............", "##############"});
        game::QCritter& critter = c.kind == 3 ? Follower(6, 0) : Wild(6);
        critter.StopMovingRoutine();
        if (c.kind == 1) {
            critter.SetEnabled(false);
        } else if (c.kind == 2) {
            critter.SetEnabled(false);
            critter.gameObject().SetActive(false);
        }
        // The ground goes first and the manager is told afterwards; inHangtime is read with no
        // frame between, so the fall has to start inside the call.
        world->GetBlockData(6, 0)->SetSolidLayers(0);
        critters->HandleCritterFallAt(6, 0);
        EXPECT_EQ(critter.inHangtime, c.falls);
        engine::Destroy(critter.gameObject());
        Step();
    }
}

// Both ways of making a critter must give null and leave no trace: an entry in either list or a
// raised count would stand for a critter that does not exist.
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
    // The small flash plays its 0.5 s clip at double speed, so it is back after 0.25 s.
    const Case cases[] = {{true, 0.25f, 0.25f}, {false, 0.5f, 0.5f}};
    game::QCritter& follower = Follower(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small);
        // The idle count drops by one while the flash is out, and its return to this number is
        // what the wait below looks for.
        const int idle = IdleFlashes();
        engine::GameObject* flash = critters->CritterFlash(follower, c.small);
        ASSERT_EQ(IdleFlashes(), idle - 1);
        ASSERT_NE(flash, nullptr);
        EXPECT_NEAR(flash->transform().localScale().x, c.scale, kTolerance);
        EXPECT_NEAR(flash->transform().localScale().y, c.scale, kTolerance);
        EXPECT_NEAR(Until([&] { return IdleFlashes() == idle; }), c.back, kOneFrame);
    }
}

// No frame is stepped after the flash is made, so clip, colour, speed, place, size and layer must
// all be set by the time CritterFlash returns.
TEST_F(CritterTest, TheFlashSitsAboveTheCritterSizedAndFaintOnItsOwnLayer) {
    game::QCritter& follower = Follower(3, 0);
    engine::GameObject* flash = critters->CritterFlash(follower, true);
    ASSERT_NE(flash, nullptr);
    const auto* skeleton = flash->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0).animationName(), "PortalFlash");
    EXPECT_NEAR(skeleton->GetColor().a, 0.9f, kTolerance);
    EXPECT_NEAR(skeleton->timeScale(), 2.0f, kTolerance);
    // The height is taken from the critter's own position, so the flash sits 98 above it wherever
    // it stands.
    EXPECT_NEAR(flash->transform().position().y, follower.transform().position().y + 98.0f, kTolerance);
    EXPECT_NEAR(flash->transform().localScale().x, 0.25f, kTolerance);
    EXPECT_EQ(flash->layer(), 11);
}

} // namespace
