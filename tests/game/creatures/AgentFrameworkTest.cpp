/*
 * Tests the decisions an agent makes between moves: which behaviour it may choose, when it becomes
 * alerted or calms, when it is too far from the player, and when it falls or hops back onto its
 * block. Most tests put an agent into a state by writing its fields, call one check or run a few
 * frames, and then read Behavior and the flags. Some rules are seen only through static state,
 * such as the shared random generator, the portal transition flag and the travelled height, so
 * tests set these before the call that reads them.
 */
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/GroundEnemyActions.h"
#include "game/creatures/GroundEnemyBehaviors.h"
#include "game/creatures/QCritter.h"
#include "tests/game/creatures/AgentFixture.h"

#include <stdexcept>

namespace {

using agent_test::AgentTest;
using game::MoveDirection;

// A toad without its loop, for calling the agent's checks one at a time.
game::QGroundEnemy& StillToad(int x, int y) {
    // The component belongs to the new game object, so a test that makes several toads has to
    // destroy each one through gameObject().
    auto& toad = engine::GameObject::Create("Toad").AddComponent<game::QGroundEnemy>();
    toad.Initialize(x, y, MoveDirection::Right, 3);
    return toad;
}

// Answers true to Follower() so that the position correction leaves this critter alone however far
// its body is from its block.
class FollowerCritter : public game::QCritter {
public:
    bool Follower() const override { return true; }
};

// The first five flags describe the agent before the choice, idle, move and turn are the
// permissions expected after it, and draws is how many random numbers the choice may use.
struct PermissionCase {
    const char* name;
    bool hasLastMove;
    bool lastMoveTurns;
    bool hasLastAction;
    bool lastActionIdle;
    bool behaviorIdle;
    bool idle, move, turn;
    std::uint64_t draws;
};

TEST_F(AgentTest, TheRandomChoiceOffersWhatTheLastMovesAllow) {
    // After a turn, the last action decides: an idle one forbids another idle even though the
    // behaviour is a moving one. Without a turn, the behaviour decides: the fourth row forbids
    // idle although its last action was a move. A number is drawn only in the rows that allow both
    // idle and move; move with turn draws none.
    const PermissionCase cases[] = {
        {"after a turn that followed an idle", true, true, true, true, false, false, true, false, 0},
        {"after a turn that followed a move", true, true, true, false, true, true, true, false, 1},
        {"after a turn with no action before", true, true, false, false, true, true, true, false, 1},
        {"after an idle behaviour", true, false, true, false, true, false, true, true, 0},
        {"after a moving behaviour", true, false, true, true, false, true, false, false, 0},
        {"a first choice after an idle start", false, false, false, false, true, false, true, true, 0},
    };
    auto& agent = Base(2, 2);
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto turn = std::make_shared<game::FaceLeftAction>(agent);
        const auto move = std::make_shared<game::MoveAction>(agent);
        const auto idle = std::make_shared<game::IdleAction>(agent);
        // The casts give both branches of the inner conditional one pointer type. When hasLastMove
        // is false the pointer is null and lastMoveTurns has no effect, and the same goes for the
        // action below.
        agent.LastMove = c.hasLastMove ? (c.lastMoveTurns ? std::shared_ptr<game::AgentAction>(turn) : move) : nullptr;
        agent.LastAction = c.hasLastAction ? (c.lastActionIdle ? std::shared_ptr<game::AgentAction>(idle) : move) : nullptr;
        agent.Behavior = c.behaviorIdle ? std::shared_ptr<game::AgentBehavior>(std::make_shared<game::IdleBehavior>(agent))
                                        : std::make_shared<game::MoveBehavior>(agent);
        // A new generator for each case starts its draw count at zero, so Draws() below counts
        // this choice alone.
        game::ScopedSharedRandom random(game::SeededRandom::Scripted({0.0}));
        // RandomBehavior is a request rather than a result: ChooseBehavior works out the
        // permissions, stores them in allowed and loads the actions of what it picked.
        agent.ChooseBehavior(std::make_shared<game::RandomBehavior>(agent));
        // Stops here when nothing was stored, because the next lines dereference the optional.
        ASSERT_TRUE(agent.allowed.has_value());
        EXPECT_EQ(agent.allowed->idle, c.idle);
        EXPECT_EQ(agent.allowed->move, c.move);
        EXPECT_EQ(agent.allowed->turn, c.turn);
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), c.draws);
        EXPECT_FALSE(agent.actions.empty());
    }
}

TEST_F(AgentTest, AnAlertedAgentOfAnUnknownKindCannotChooseAndADeadOneKeepsItsBehaviour) {
    auto& agent = Base(2, 2);
    agent.Alerted = true;
    EXPECT_THROW(agent.ChooseBehavior(std::make_shared<game::RandomBehavior>(agent)), std::logic_error);
    // EXPECT_THROW discards the exception, so the call is repeated to read its text. This block
    // alone would pass if nothing were thrown; the check above covers that.
    try {
        agent.ChooseBehavior(std::make_shared<game::RandomBehavior>(agent));
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unhandled Agent type in ChooseBehavior");
    }
    agent.Alerted = false;
    const auto kept = std::make_shared<game::IdleBehavior>(agent);
    agent.Behavior = kept;
    // Gives the queue something to lose, so that the empty queue at the end shows the dead agent's
    // actions were cleared.
    agent.actions.push_back(std::make_shared<game::IdleAction>(agent));
    agent.Alive = false;
    agent.ChooseBehavior(std::make_shared<game::MoveBehavior>(agent));
    EXPECT_EQ(agent.Behavior, kept);
    EXPECT_TRUE(agent.actions.empty());
}

TEST_F(AgentTest, AToadAlertsInsideFourByFiveAndCalmsFromSixAway) {
    struct Case {
        int dx, dy;
        bool alertedBefore, alertedAfter;
    };
    // The alert box reaches 4 columns and 5 rows in both directions, while calming needs 6 on
    // either axis. Between them the state holds: at (5, 5) an alerted toad stays alerted, and at
    // (5, 0) a calm one stays calm, so a player at the edge can't make it flicker.
    const Case cases[] = {
        {4, 5, false, true},   {-4, -5, false, true}, {5, 0, false, false}, {4, 6, false, false},
        {5, 5, true, true},    {6, 0, true, false},   {0, 6, true, false},  {0, -6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << (c.alertedBefore ? " alerted" : " calm"));
        // Each case needs a new toad, since an alert hop left over from an earlier case would
        // spoil the Behavior check.
        game::QGroundEnemy& toad = StillToad(10, 10);
        PlayerAt(10 + c.dx, 10 + c.dy);
        toad.Alerted = c.alertedBefore;
        toad.checkForAlert();
        EXPECT_EQ(toad.Alerted, c.alertedAfter);
        // Only a fresh alert starts the alert hop.
        EXPECT_EQ(game::Is<game::GroundEnemy::AlertHopBehavior>(toad.Behavior), !c.alertedBefore && c.alertedAfter);
        engine::Destroy(toad.gameObject());
    }
}

TEST_F(AgentTest, AnAlertIsNoticedOnlyBetweenBehavioursOrInsideOnesThatAllowIt) {
    game::QGroundEnemy& toad = StillToad(10, 10);
    PlayerAt(11, 10);
    // This behaviour refuses the alert check while it has actions left, although the player is one
    // column away.
    toad.ChooseBehavior(std::make_shared<game::GroundEnemy::MoveBehavior>(toad));
    toad.checkForAlert();
    EXPECT_FALSE(toad.Alerted);
    toad.ChooseBehavior(std::make_shared<game::GroundEnemy::Move3Behavior>(toad));
    toad.checkForAlert();
    EXPECT_TRUE(toad.Alerted);
    // With no actions left the toad counts as being between behaviours, so the check runs whatever
    // the current one allows. The player is now 10 columns away, past the calming distance of 6.
    toad.actions.clear();
    PlayerAt(20, 10);
    toad.checkForAlert();
    EXPECT_FALSE(toad.Alerted);
}

TEST_F(AgentTest, AnAgentTooFarFromThePlayerIsDestroyedOnlyPastTheLimits) {
    struct Case {
        int px, py;
        bool destroyed;
    };
    // The agent stands at (30, 30).
    const Case cases[] = {{50, 30, false}, {51, 30, true}, {10, 30, false}, {9, 30, true},
                          {30, 40, false}, {30, 41, true}, {30, 10, false}, {30, 9, true}};
    // The limits are 20 columns to either side, but only 10 rows when the player is above and 20
    // when the player is below. Each pair of cases tests the last distance kept and the first one
    // destroyed.
    auto& agent = Base(30, 30);
    EXPECT_FALSE(agent.ShouldBeDestroyed()); // no player
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        PlayerAt(c.px, c.py);
        EXPECT_EQ(agent.ShouldBeDestroyed(), c.destroyed);
    }
}

TEST_F(AgentTest, TheFallCheckDropsAnAgentWhoseBlockWentWithoutANotice) {
    game::World& w = Build({"....", "....", "####"});
    auto& agent = Base(1, 0);
    Step();
    EXPECT_FALSE(game::Is<game::FallInPlaceBehavior>(agent.Behavior));
    // Clearing the layers directly tells nobody, so only the agent's own check during a frame can
    // find that the ground is gone.
    w.GetBlockData(1, 0)->SetSolidLayers(0);
    agent.CurrentlyMoving = true;
    Step();
    EXPECT_FALSE(game::Is<game::FallInPlaceBehavior>(agent.Behavior)); // a move runs
    agent.CurrentlyMoving = false;
    // The flag is static and outlives this test, so it has to be set back to false. While it is
    // true the check is held off, just as it is during a move.
    game::QPortalManager::InTransition = true;
    Step();
    EXPECT_FALSE(game::Is<game::FallInPlaceBehavior>(agent.Behavior));
    game::QPortalManager::InTransition = false;
    Step();
    EXPECT_TRUE(game::Is<game::FallInPlaceBehavior>(agent.Behavior));
    EXPECT_TRUE(agent.CurrentlyMoving);
}

TEST_F(AgentTest, ABodyMoreThanThirtyUnitsOffItsBlockHopsBackUnlessItFollows) {
    struct Case {
        const char* name;
        float offset;
        int x;
        bool follower;
        bool corrected;
    };
    // The limit is strict: 30 units is tolerated and 31 is not. The last case stands outside the
    // grid at column -1, where the correction must win over the fall check.
    const Case cases[] = {
        {"30 units", 30.0f, 1, false, false},
        {"31 units", 31.0f, 1, false, true},
        {"a follower at 31", 31.0f, 1, true, false},
        {"off the grid at 31", 31.0f, -1, false, true},
    };
    Build({"....", "####"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::QAgent* agent = nullptr;
        if (c.follower) {
            agent = &engine::GameObject::Create("Critter").AddComponent<FollowerCritter>();
            agent->Initialize(c.x, 0, MoveDirection::Right, 1);
        } else {
            agent = &StillToad(c.x, 0);
        }
        // The offset is added to the place Initialize gave the body, so it is the exact distance
        // from the agent's own block.
        engine::Vector3 p = agent->transform().position();
        agent->transform().SetPosition({p.x + c.offset, p.y, p.z});
        Step();
        EXPECT_EQ(game::Is<game::CorrectPositionBehavior>(agent->Behavior), c.corrected);
        EXPECT_FALSE(game::Is<game::FallInPlaceBehavior>(agent->Behavior));
        engine::Destroy(agent->gameObject());
        // A frame passes after the destroy so that the next case starts without the old agent.
        Step();
    }
}

TEST_F(AgentTest, TheDebugLinesNameTheFrameTheObjectTheBehaviourAndTheAction) {
    // The manager has to exist before the toad, because the toad's first behaviour and action are
    // logged while it is being created.
    engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(game::DebugSwitches{
        .LogAgentActions = true, .LogAgentBehaviors = true, .LogAgentRoutines = true});
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    // No frame is stepped in this test, so one reading fits the prefix of each expected line.
    const std::string frame = std::to_string(engine::Time::frameCount());
    EXPECT_TRUE(log.Contains(frame + " GroundEnemy(Clone) [0]:  chose new behavior: [Idle3BlinkLastBehavior]"));
    EXPECT_TRUE(log.Contains(frame + " StartMovingRoutine"));
    EXPECT_TRUE(log.Contains(frame + " GroundEnemy(Clone) 1 [0]: behavior: [Idle3BlinkLastBehavior] actions: [2] new action: [IdleNoBlinkAction]"));
    // An action set from outside is logged as inserted and leaves the queue alone, so the count
    // stays at 2.
    toad.SetAction(std::make_shared<game::GroundEnemy::MoveAnticipationAction>(toad));
    EXPECT_TRUE(log.Contains(frame + " GroundEnemy(Clone) 1 [0]: behavior: [Idle3BlinkLastBehavior] actions: [2] *inserted* action: [MoveAnticipationAction]"));
    toad.StopMovingRoutine();
    EXPECT_TRUE(log.Contains(frame + " StopMovingRoutine"));
}

TEST_F(AgentTest, AMissingObjectIsLoggedWhenMirroring) {
    // This agent is a plain local with no game object behind it, so mirroring has nothing to scale
    // and must log instead.
    agent_test::BaseAgent loose;
    loose.updateXscaleToFacing();
    EXPECT_TRUE(log.Contains("null object in updateXscaleToFacing"));
}

TEST_F(AgentTest, TheBackHopMovesAwayFromTheWayTheAgentFaces) {
    game::World& w = Build({"...", "###"});
    auto& agent = Base(1, 0, MoveDirection::Right);
    EXPECT_EQ(agent.GetInFrontBlock().X(), 2);
    // The back hop swaps the side that counts as the front: facing right from column 1 now gives
    // column 0, and facing left gives column 2.
    agent.Behavior = std::make_shared<game::BackHopBehavior>(agent);
    EXPECT_EQ(agent.GetInFrontBlock().X(), 0);
    agent.Facing = MoveDirection::Left;
    EXPECT_EQ(agent.GetInFrontBlock().X(), 2);
    // MoveTo changes only the logical cell. The body is moved separately, so it is still over
    // column 1.
    agent.MoveTo(2, 0);
    EXPECT_EQ(agent.CurrentBlock.X(), 2);
    EXPECT_EQ(agent.transform().position().x, w.WorldPosition(1, 0).x); // the body stays
}

} // namespace

namespace {

TEST_F(AgentTest, AToadChoosesFromItsOwnListInOrderAndStepsThriceOnlyAboveOnePointTwoFive) {
    struct Case {
        std::uint32_t height;
        double draw;
        const char* chosen;
    };
    // At row 334 the speed is just above 1.25 and all five are offered; at 333 just below, four.
    const Case cases[] = {{334, 0.0, "IdleSingleBehavior"},   {334, 0.2, "Idle3BlinkLastBehavior"},
                          {334, 0.4, "MoveBehavior"},         {334, 0.6, "Move3Behavior"},
                          {334, 0.8, "TurnBehavior"},         {333, 0.6, "MoveBehavior"},
                          {333, 0.8, "TurnBehavior"}};
    game::QGroundEnemy& toad = StillToad(3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.draw);
        // The toad's speed comes from this static height, and the speed decides whether
        // Move3Behavior is in the list.
        game::PlayerManager::previousMapsHeightTravelled = c.height;
        game::ScopedSharedRandom random(game::SeededRandom::Scripted({c.draw}));
        // The draw times the list length gives the index. With five entries 0.6 picks index 3,
        // Move3Behavior; with four, 0.6 * 4 = 2.4 picks index 2, MoveBehavior, and 0.8 * 4 = 3.2
        // picks index 3, TurnBehavior.
        EXPECT_EQ(toad.chooseRandomBehavior(true, true, true)->ClassName(), c.chosen);
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u);
    }
}

TEST_F(AgentTest, AToadWalksInHalfASecondWithItsThreeWalkClips) {
    Build({"...", "###"});
    game::QGroundEnemy& toad = Toad(0, 0);
    // The loop is stopped so that it can't start a move of its own. The test then sets the moving
    // flag and the target by hand before calling Walk.
    toad.StopMovingRoutine();
    toad.CurrentlyMoving = true;
    toad.NextBlock = world->GetBlock(1, 0);
    float total = 0.0f;
    // Walk only starts the motion and reports its length through total; the body travels during
    // the frames stepped below.
    toad.Walk(total);
    EXPECT_FLOAT_EQ(total, 0.5f);
    EXPECT_EQ(toad.CurrentMoveType, game::QAgent::MoveType::Walk);
    EXPECT_EQ(toad.Animator()->state().GetCurrent(0).animationName(), "WalkStart");
    StepSeconds(0.5f);
    EXPECT_NEAR(toad.transform().position().x, game::Block::Size, 1e-3f);
}

} // namespace
