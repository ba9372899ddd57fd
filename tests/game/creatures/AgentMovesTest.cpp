/*
 * Checks how long moves take, how clips are stretched to fit them, and what happens when a block
 * falls away under an agent or at its target. The timing tests set NextBlock and the moving flag
 * by hand, start one move, then step frames and compare the body with the expected path. The
 * block-fall tests force a toad into a given state, report a fallen block, and read the outcome
 * from flags and debug lines. Worlds and agents are rebuilt for each case where an earlier move
 * would leave them changed.
 */
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "tests/game/creatures/AgentFixture.h"

#include <cmath>

namespace {

using agent_test::AgentTest;
using game::MoveDirection;
using MoveType = game::QAgent::MoveType;

// Used for seconds, clip speeds and world units alike; positions build up over many frames and
// can't be compared exactly.
constexpr float kTolerance = 1e-3f;

// A base agent wearing the toad's skeleton, for the base's clip rules.
agent_test::BaseAgent& SkinnedBase(int x, int y) {
    engine::GameObject& root = engine::GameObject::Create("Agent");
    // The skeleton sits on a child object and is added before the agent, so it is already there
    // when Initialize runs.
    engine::GameObject& body = engine::GameObject::Create("Skeleton", &root.transform());
    body.AddComponent<engine::skeleton::SkeletonAnimation>(game::content::GroundEnemySkeletonData(), "Idle", false);
    auto& agent = root.AddComponent<agent_test::BaseAgent>();
    agent.Initialize(x, y, MoveDirection::Right, 1);
    return agent;
}

TEST_F(AgentTest, ABaseFallOfOneRowIsOneArcAndOfThreeAnArcThenADrop) {
    struct Case {
        int drop;
        float total;
        float arcTime;  // when the body is over the cell beside
        float arcY;     // and at which row
    };
    // A drop of one row is a single 0.4 s arc that ends on row 2. A drop of three first arcs for
    // 0.4 s to the next column at the starting row 3, then spends the other 0.45 s going straight
    // down to row 0.
    const Case cases[] = {{1, 0.4f, 0.4f, 2.0f}, {3, 0.85f, 0.4f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        Build({"#.", "#.", "#.", "##"});
        auto& agent = Base(0, 3);
        // Fall takes its target from NextBlock, so this has to be set first.
        agent.NextBlock = world->GetBlock(1, 3 - c.drop);
        agent.CurrentlyMoving = true;
        float total = 0.0f;
        float jumpEnd = 0.0f;
        agent.Fall(total, jumpEnd, false);
        EXPECT_NEAR(total, c.total, kTolerance);
        EXPECT_EQ(agent.CurrentMoveType, MoveType::Fall);
        StepSeconds(c.arcTime);
        EXPECT_NEAR(agent.transform().position().x, game::Block::Size, kTolerance);
        EXPECT_NEAR(agent.transform().position().y, game::Block::Size * c.arcY, kTolerance);
        // For the one-row fall this wait is zero, and the body is already at rest.
        StepSeconds(c.total - c.arcTime);
        EXPECT_NEAR(agent.transform().position().y, game::Block::Size * static_cast<float>(3 - c.drop), kTolerance);
        engine::Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(AgentTest, AToadHopTakesATenthPerRowAndStartsAcrossLater) {
    struct Case {
        const char* name;
        int rows;
        float total;
        float xDelay;
    };
    // A level hop takes 0.5 s and each row adds 0.1 s, so two rows take 0.5 + 2 * 0.1 = 0.7 s. The
    // climbing hop also waits 0.14 s before it moves sideways.
    const Case cases[] = {{"level", 0, 0.5f, 0.0f}, {"two rows up", 2, 0.7f, 0.14f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({"..", ".#", ".#", "##"});
        auto& toad = engine::GameObject::Create("Toad").AddComponent<game::QGroundEnemy>();
        toad.Initialize(0, 0, MoveDirection::Right, 1);
        toad.NextBlock = world->GetBlock(1, c.rows);
        toad.CurrentlyMoving = true;
        float total = 0.0f;
        float jumpEnd = 0.0f;
        toad.Jump(total, jumpEnd, false);
        EXPECT_NEAR(total, c.total, kTolerance);
        Step(8); // 0.125 s
        const float x = toad.transform().position().x;
        // At 0.125 s a hop with a 0.14 s delay must not have moved sideways at all, while the
        // level hop is already on its way.
        if (c.xDelay > 0.125f) {
            EXPECT_EQ(x, 0.0f);
        } else {
            EXPECT_GT(x, 0.0f);
        }
        // Together with the 8 frames above this runs past the end of the hop, so the body must
        // also stay where it landed.
        StepSeconds(c.total);
        EXPECT_NEAR(toad.transform().position().x, game::Block::Size, kTolerance);
        EXPECT_NEAR(toad.transform().position().y, game::Block::Size * static_cast<float>(c.rows), kTolerance);
        engine::Destroy(toad.gameObject());
        Step();
    }
}

TEST_F(AgentTest, TheJumpClipsFillTheMoveOrOnlyTheMiddleStretches) {
    // Without a fall, one speed fits the clips to the move. The base counts all three, 0.45 / 1.0
    // = 0.45, while the toad leaves out the end clip, 0.3 / 0.5 = 0.6. With a fall and time to
    // spare, start and end play at normal speed and the middle stretches over what follows the
    // start: 0.2 / (1.0 - 0.1). If the clips are longer than the move, the single speed returns,
    // as in 0.45 / 0.4 = 1.125.
    struct Case {
        const char* name;
        bool toad;
        float total;
        int fall;
        float start, middle, end;
    };
    // Clips: start 0.1, middle 0.2, end 0.15.
    const Case cases[] = {
        {"base, no fall", false, 1.0f, 0, 0.45f, 0.45f, 0.45f},
        {"base, clips longer than the move", false, 0.4f, 2, 1.125f, 1.125f, 1.125f},
        {"base, a long fall", false, 1.0f, 2, 1.0f, 0.2f / 0.9f, 1.0f},
        {"toad, no fall", true, 0.5f, 0, 0.6f, 0.6f, 0.6f},
        {"toad, start and middle longer", true, 0.25f, 2, 1.2f, 1.2f, 1.2f},
        {"toad, a long fall", true, 1.0f, 2, 1.0f, 0.2f / 0.9f, 1.0f},
    };
    Build({"..", "##"});
    auto& base = SkinnedBase(0, 0);
    game::QGroundEnemy& toad = Toad(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both branches a common base type, so the conditional yields a reference
        // and not a copy.
        game::QAgent& agent = c.toad ? static_cast<game::QAgent&>(toad) : base;
        float start = 0.0f;
        float middle = 0.0f;
        float end = 0.0f;
        agent.getAnimTimeScale(c.total, start, middle, end, c.fall);
        EXPECT_NEAR(start, c.start, kTolerance);
        EXPECT_NEAR(middle, c.middle, kTolerance);
        EXPECT_NEAR(end, c.end, kTolerance);
    }
    // The speed is the summed clip length over the wanted time: Idle lasts 0.75 s, and the three
    // walk clips together last exactly 0.5 s.
    EXPECT_NEAR(base.GetEqualAnimTimeScale({"Idle"}, 0.4f), 0.75f / 0.4f, kTolerance);
    EXPECT_NEAR(base.GetEqualAnimTimeScale({"WalkStart", "Walk", "WalkEnd"}, 0.5f), 1.0f, kTolerance);
}

TEST_F(AgentTest, AFlailIsAFastWalkLoopForEveryAgentButACritter) {
    Build({"..", "##"});
    auto& agent = SkinnedBase(0, 0);
    agent.flail(0.0f);
    EXPECT_TRUE(agent.InFlail);
    const auto entry = agent.Animator()->state().GetCurrent(0);
    EXPECT_EQ(entry.animationName(), "Walk");
    EXPECT_TRUE(entry.loop());
    EXPECT_FLOAT_EQ(entry.timeScale(), 7.0f);
}

// What a block falling away does to a toad in each state, by the line it logs.
struct BlockFallCase {
    const char* name;
    MoveType move;
    bool anticipating;
    bool source;       // the block under the toad fell, else its target's
    bool nearTarget;   // the body is past half-way
    const char* line;
    // aborted and replaced are looked up in the log, while hangs and flails are the toad's own
    // flags.
    bool aborted, hangs, flails, replaced;
    int cellX;         // the toad's cell afterwards
};

TEST_F(AgentTest, ABlockFallingAwayAbortsHangsFlailsOrReplacesByTheTable) {
    // A toad that loses the block it belongs to hangs and flails; one that loses only its target,
    // before half-way, picks a new move. Past half-way a walk belongs to the target: losing the
    // source changes nothing, and losing the target hangs the toad in cell 7. A jump or fall is
    // not aborted, and only losing its target makes the toad flail.
    const BlockFallCase cases[] = {
        {"standing, source", MoveType::None, false, true, false, "BlockFall: Anticipate/None/Idle SRC", true, true, true, false, 6},
        {"standing, target", MoveType::None, false, false, false, "BlockFall: Anticipate/None/Idle DEST", true, false, false, true, 6},
        {"anticipating, source", MoveType::Jump, true, true, false, "BlockFall: Anticipate/None/Idle SRC", true, true, true, false, 6},
        {"walk set off, source", MoveType::Walk, false, true, false, "BlockFall: Walk SRC Start", true, true, true, false, 6},
        {"walk past half, source", MoveType::Walk, false, true, true, "BlockFall: Walk SRC End", false, false, false, false, 6},
        {"walk set off, target", MoveType::Walk, false, false, false, "BlockFall: Walk DEST Start", true, false, false, true, 6},
        {"walk past half, target", MoveType::Walk, false, false, true, "BlockFall: Walk DEST End", true, true, true, false, 7},
        {"jump, source", MoveType::Jump, false, true, false, "BlockFall: Jump/Fall SRC", false, false, false, false, 6},
        {"fall, target", MoveType::Fall, false, false, false, "BlockFall: Jump/Fall DEST", false, false, true, false, 6},
    };
    engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(game::DebugSwitches{.LogAgentBlockFall = true});
    for (const BlockFallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the checks of the next one.
        log.sink().Clear();
        Build({"..........", "##########"});
        // Six columns away is outside the alert range, so no alert hop replaces the state being
        // tested.
        PlayerAt(0, 0);
        game::QGroundEnemy& toad = Toad(6, 0, MoveDirection::Right);
        toad.NextBlock = world->GetBlock(7, 0);
        toad.CurrentMoveType = c.move;
        toad.CurrentlyMoving = c.move != MoveType::None;
        if (c.anticipating) {
            // A pending anticipation counts as standing even though the move type already says
            // Jump, so the case expects the Anticipate line.
            toad.SetAction(std::make_shared<game::GroundEnemy::MoveAnticipationAction>(toad));
        }
        engine::Vector3 body = toad.transform().position();
        // The distance of the body from its cell decides between Start and End: 20 units has
        // barely left, 150 is past half-way.
        body.x += c.nearTarget ? 150.0f : 20.0f;
        toad.transform().SetPosition(body);
        toad.HandleFallAt(c.source ? 6 : 7, 0);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(log.Contains("ABORT CURRENT MOVE"), c.aborted);
        EXPECT_EQ(toad.inHangtime, c.hangs);
        EXPECT_EQ(toad.InFlail, c.flails);
        EXPECT_EQ(log.Contains("REPLACE WITH MOVE"), c.replaced);
        EXPECT_EQ(toad.X(), c.cellX);
        EXPECT_EQ(toad.Facing, MoveDirection::Left); // towards the player
        if (c.replaced) {
            EXPECT_TRUE(toad.nextPositionRoutine.IsRunning());
            // The new behaviour is a random choice, so either of the two is accepted.
            EXPECT_TRUE(game::Is<game::GroundEnemy::MoveBehavior>(toad.Behavior) ||
                        game::Is<game::GroundEnemy::TurnBehavior>(toad.Behavior));
        } else if (c.aborted) {
            EXPECT_FALSE(toad.nextPositionRoutine.IsRunning());
        }
        if (c.hangs) {
            EXPECT_TRUE(toad.CurrentlyMoving);
            // The hang still holds after 0.375 s and must be over two frames later.
            StepSeconds(0.375f);
            EXPECT_TRUE(toad.inHangtime);
            Step(2);
            EXPECT_FALSE(toad.inHangtime);
        }
        Manager().ReleaseAllEnemies();
        Step();
    }
}

TEST_F(AgentTest, ABlockFallElsewhereChangesNothing) {
    // The debug switch is on, so the missing BlockFall line means that the fall was ignored and
    // not merely unlogged.
    engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(game::DebugSwitches{.LogAgentBlockFall = true});
    Build({"......", "######"});
    game::QGroundEnemy& toad = Toad(2, 0);
    toad.NextBlock = world->GetBlock(3, 0);
    // Column 0 is neither the toad's cell, 2, nor its target, 3, so the running loop must go on.
    toad.HandleFallAt(0, 0);
    EXPECT_FALSE(log.Contains("BlockFall"));
    EXPECT_TRUE(toad.nextPositionRoutine.IsRunning());
}

TEST_F(AgentTest, AnIdleToadWhoseBlockIsDestroyedHangsThenFallsRowByRow) {
    game::World& w = Build({"............", "............", ".#..........", ".##........."});
    PlayerAt(11, 3);
    game::QGroundEnemy& toad = Toad(1, 1);
    Step();
    // DestroyBlock notifies the agents, so the toad reacts within this call and the flags can be
    // read before another frame.
    w.DestroyBlock(1, 1);
    EXPECT_TRUE(toad.inHangtime);
    EXPECT_TRUE(toad.InFlail);
    StepSeconds(0.375f);
    EXPECT_EQ(toad.Y(), 1); // still hanging
    // The hang ends and the toad drops one row, to the solid block at (1, 0).
    StepSeconds(1.0f);
    EXPECT_EQ(toad.Y(), 0);
}

} // namespace
