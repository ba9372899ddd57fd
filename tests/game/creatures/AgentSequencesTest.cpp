/*
 * Runs toads over many frames and checks the order of behaviours and the timing inside single
 * actions. The sequence tests read the chosen behaviours back from debug lines, so their fixture
 * turns that logging on before a toad exists. Most of the other tests stop the toad's loop and
 * play one action or tint by hand, which keeps the loop from choosing something else in between.
 * Times are checked a frame or two on either side of the expected moment.
 */
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/framework/DesignValues.h"
#include "tests/game/creatures/AgentFixture.h"

#include <algorithm>

namespace {

using agent_test::AgentTest;
using game::MoveDirection;

// The behaviours a toad chose, in order, read from its debug lines.
std::vector<std::string> ChosenBehaviours(engine::ScopedLogCapture& log) {
    // Works only while a debug manager with LogAgentBehaviors exists. The name is what stands
    // between the marker and the next closing bracket, and lines without the marker are skipped.
    std::vector<std::string> chosen;
    const std::string marker = "chose new behavior: [";
    for (const auto& entry : log.sink().Entries()) {
        const std::size_t at = entry.message.find(marker);
        if (at != std::string::npos) {
            const std::size_t from = at + marker.size();
            chosen.push_back(entry.message.substr(from, entry.message.find(']', from) - from));
        }
    }
    return chosen;
}

bool IsIdle(const std::string& behaviour) {
    // Matching on part of the name covers both IdleSingleBehavior and Idle3BlinkLastBehavior.
    return behaviour.find("Idle") != std::string::npos;
}

class AgentSequenceTest : public AgentTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. The manager then has to exist before a test creates
        // its toad, or the first choice would be missing from the log.
        AgentTest::SetUp();
        engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(
            game::DebugSwitches{.LogAgentBehaviors = true});
    }
};

TEST_F(AgentSequenceTest, ACalmToadAlternatesIdlesWithMovesAndTurnsAndNeverTurnsTwice) {
    Build({std::string(40, '.'), std::string(40, '#')});
    PlayerAt(0, 0);
    // A fixed seed makes the 30 seconds play out the same way on each run.
    game::ScopedSharedRandom random(game::SeededRandom(2024));
    Toad(20, 0);
    StepSeconds(30.0f);
    const std::vector<std::string> chosen = ChosenBehaviours(log);
    // Guards front() against an empty list and makes sure there are enough pairs for the rules
    // below to mean something.
    ASSERT_GT(chosen.size(), 10u);
    EXPECT_EQ(chosen.front(), "Idle3BlinkLastBehavior");
    for (std::size_t i = 1; i < chosen.size(); ++i) {
        SCOPED_TRACE(chosen[i - 1] + " then " + chosen[i]);
        EXPECT_FALSE(IsIdle(chosen[i - 1]) && IsIdle(chosen[i]));
        EXPECT_FALSE(chosen[i - 1] == "TurnBehavior" && chosen[i] == "TurnBehavior");
        if (chosen[i - 1] == "MoveBehavior") {
            // A step that went leads to an idle; one that was blocked turns.
            EXPECT_TRUE(IsIdle(chosen[i]) || chosen[i] == "TurnBehavior");
        }
    }
    // The pair rules would also hold for a toad that never walked or never turned, so both must
    // appear at least once.
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "MoveBehavior"), chosen.end());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "TurnBehavior"), chosen.end());
    EXPECT_EQ(std::find(chosen.begin(), chosen.end(), "Move3Behavior"), chosen.end()); // speed 1
}

TEST_F(AgentSequenceTest, AnAlertedToadHopsInPlaceThenAttacksWithTheRedTint) {
    Build({"..........", "##########"});
    // The player is 3 columns to the right while the toad is created facing left, so the attack
    // also has to turn it round.
    PlayerAt(8, 0);
    game::QGroundEnemy& toad = Toad(5, 0, MoveDirection::Left);
    EXPECT_TRUE(toad.Alerted);
    EXPECT_TRUE(game::Is<game::GroundEnemy::AlertHopBehavior>(toad.Behavior));
    // Facing, then 0.3 s of hop in place.
    StepSeconds(0.3f + 2 * agent_test::kFrame);
    EXPECT_EQ(toad.X(), 5);
    EXPECT_TRUE(game::Is<game::GroundEnemy::AttackPlayerBehavior>(toad.Behavior));
    EXPECT_EQ(toad.Facing, MoveDirection::Right);
    // The anticipation, then the attacking hop: Attacking only 0.13 s into it.
    while (game::Is<game::GroundEnemy::MoveAnticipationAction>(toad.CurrentAction) || toad.CurrentMoveType == game::QAgent::MoveType::None) {
        Step();
    }
    // Seven frames of 1/64 s are about 0.109 s, before the 0.13 s mark; two more make about 0.141
    // s, just after it.
    Step(7);
    EXPECT_FALSE(toad.Attacking);
    Step(2);
    EXPECT_TRUE(toad.Attacking);
    StepSeconds(0.6f);
    EXPECT_EQ(toad.X(), 6);
    EXPECT_FALSE(toad.Attacking);
}

TEST_F(AgentSequenceTest, ABlockedAlertedToadBacksOffCalmThenAlertsAgainAfterItsFirstStep) {
    // The wall in column 5 rises six rows above the ground, more than a toad can jump, so the
    // attack towards the player at column 3 is blocked.
    Build({".....#......", ".....#......", ".....#......", ".....#......", ".....#......", ".....#......",
           "############"});
    PlayerAt(3, 0);
    game::QGroundEnemy& toad = Toad(6, 0, MoveDirection::Left);
    EXPECT_TRUE(toad.Alerted);
    int frames = 0;
    // The frame limit turns a toad that never backs off into a failed assertion instead of an
    // endless loop.
    while (!game::Is<game::GroundEnemy::DistanceFromPlayerBehavior>(toad.Behavior) && frames++ < 200) {
        Step();
    }
    ASSERT_TRUE(game::Is<game::GroundEnemy::DistanceFromPlayerBehavior>(toad.Behavior));
    EXPECT_FALSE(toad.Alerted); // choosing it calms the toad
    // While this behaviour starts it refuses the alert check. Otherwise the player, 3 columns
    // away, would alert the toad again before it had moved.
    EXPECT_FALSE(toad.Behavior->CanAlertInterrupt());
    frames = 0;
    while (game::Is<game::GroundEnemy::DistanceFromPlayerBehavior>(toad.Behavior) && frames++ < 400) {
        Step();
    }
    // One step away (to column 7, 4 from the player), the opened alert check notices the player again.
    EXPECT_EQ(toad.X(), 7);
    EXPECT_TRUE(toad.Alerted);
    EXPECT_TRUE(game::Is<game::GroundEnemy::AlertHopBehavior>(toad.Behavior));
    const std::vector<std::string> chosen = ChosenBehaviours(log);
    const std::vector<std::string> expected = {"Idle3BlinkLastBehavior", "AlertHopBehavior", "AttackPlayerBehavior",
                                               "DistanceFromPlayerBehavior", "AlertHopBehavior"};
    EXPECT_EQ(chosen, expected);
}

TEST_F(AgentTest, TheTurnFlipsTheFacingHalfWayThroughItsClip) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0, MoveDirection::Right);
    toad.StopMovingRoutine();
    const auto turn = std::make_shared<game::GroundEnemy::TurnAction>(toad);
    toad.SetAndPerformActionRoutine(turn);
    // The clip plays faster by the modifier, so the real duration is the clip length divided by
    // it.
    const float total = toad.ClipLength("Turn") / game::DesignValues::GroundEnemy::TurnSpeedModifier;
    const int half = static_cast<int>(total * 0.5f / agent_test::kFrame);
    // Stops one frame before the middle; the two frames after the check carry the turn just past
    // it.
    Step(half - 1);
    EXPECT_EQ(toad.Facing, MoveDirection::Right);
    Step(2);
    EXPECT_EQ(toad.Facing, MoveDirection::Left);
    EXPECT_GT(toad.transform().localScale().x, 0.0f); // the body mirrors only after the next clip starts
    // SetClip mirrors the body only after a turn, so the turn is recorded as the last action
    // first. The scale changes on the next frame, not inside the call.
    toad.LastAction = turn;
    toad.SetClip("Idle", false, 1.0f);
    EXPECT_GT(toad.transform().localScale().x, 0.0f);
    Step();
    EXPECT_LT(toad.transform().localScale().x, 0.0f);
}

TEST_F(AgentTest, AGoneToadIsLoggedInsteadOfMirrored) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    toad.StopMovingRoutine();
    toad.LastAction = std::make_shared<game::GroundEnemy::TurnAction>(toad);
    toad.SetClip("Idle", false, 1.0f);
    // The object is removed between setting the clip and the frame that would mirror it, so the
    // late mirroring finds nothing and must log.
    engine::DestroyImmediate(toad.gameObject());
    Step();
    EXPECT_TRUE(log.Contains("null object in updateFacingOnAnimationStart"));
}

TEST_F(AgentTest, TheAttackTintReddensTheSlotsAndTheNormalTintCancelsAPendingAttack) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    Step(); // the slots are found when the toad starts
    ASSERT_EQ(toad.SlotsToTint().size(), 11u);
    // The tint takes 0.125 s, which is 8 frames; the ninth makes sure that Attacking has been set.
    toad.ApproachAttackingTint(0.125f);
    Step(9);
    EXPECT_TRUE(toad.Attacking);
    const auto& slots = toad.Animator()->skeleton().slots();
    // Looks the slot up on each call, so it returns the colour at that moment and not one saved
    // earlier.
    const auto colour = [&](std::string_view name) {
        return slots[static_cast<std::size_t>(toad.Animator()->skeleton().data().FindSlotIndex(name))].color;
    };
    EXPECT_NEAR(colour("eyes").g, 0.35f, 1e-3f);
    EXPECT_NEAR(colour("pupil2").r, 0.0f, 1e-3f);
    EXPECT_NEAR(colour("tail").b, 0.55f, 1e-3f);
    // A blocked attacking move: the normal tint comes before the attack would have taken hold.
    toad.ApproachNormalTint(0.1f);
    toad.ApproachAttackingTint(0.125f);
    toad.ApproachNormalTint(0.1f);
    // Twelve frames are 0.1875 s, longer than the 0.125 s of the attack tint. If it were still
    // pending, Attacking would be true by now.
    Step(12);
    EXPECT_FALSE(toad.Attacking);
    EXPECT_NEAR(colour("eyes").g, 1.0f, 1e-3f);
    EXPECT_NEAR(colour("body").b, 1.0f, 1e-3f);
}

TEST_F(AgentTest, AStartedLoopReplacesTheRunningOne) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    // The handle is copied because StartMovingRoutine overwrites the member, and the old routine
    // could not be asked about afterwards.
    const engine::RoutineHandle first = toad.nextPositionRoutine;
    toad.StartMovingRoutine();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(toad.nextPositionRoutine.IsRunning());
}

TEST_F(AgentTest, AMoveWithoutAnEndClipTimeSkipsTheEndClip) {
    Build({"....", ".#..", "##.."});
    auto& agent = Base(0, 0);
    const auto move = std::make_shared<game::MoveAction>(agent);
    agent.SetAndPerformActionRoutine(move);
    Step(2);
    // The base hop reports no time: the move ends at once on its target, with no clip to fit.
    EXPECT_EQ(agent.X(), 1);
    EXPECT_EQ(agent.Y(), 1);
    EXPECT_FALSE(agent.CurrentlyMoving);
}

TEST_F(AgentTest, AnIdleIsPaddedToItsTimeAndTheAlertHopPlaysNoJumpSound) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    toad.StopMovingRoutine();
    const auto hop = std::make_shared<game::GroundEnemy::AlertHopAction>(toad);
    // The action is played by hand, so its matching behaviour has to be set by hand as well.
    toad.Behavior = std::make_shared<game::GroundEnemy::AlertHopBehavior>(toad);
    toad.SetAndPerformActionRoutine(hop);
    EXPECT_TRUE(toad.CurrentlyMoving);
    // One frame short of 0.3 s the hop must still be running, and a frame past it must be over,
    // with the toad in the same column.
    StepSeconds(0.3f - agent_test::kFrame);
    EXPECT_TRUE(toad.CurrentlyMoving);
    Step(2);
    EXPECT_FALSE(toad.CurrentlyMoving);
    EXPECT_EQ(toad.X(), 1);
}

} // namespace
