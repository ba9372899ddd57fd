/*
 * Checks the grid tests that decide whether an agent can walk, jump or fall into the column beside
 * it. Each table row draws a small world, puts one kind of agent in column 0 and asks one question
 * to the right. A passing test must store the target in NextBlock, and a failing one must leave
 * NextBlock as it was. The last test covers the overloads that take a block instead of a
 * direction.
 */
#include "game/creatures/AgentMovement.h"
#include "game/creatures/QCritter.h"
#include "game/framework/QGameManager.h"
#include "tests/game/creatures/AgentFixture.h"

namespace {

using game::AgentMovement;
using game::MoveDirection;

// The kinds matter because their limits differ: a toad jumps less high than the base agent, and a
// critter is stricter about falling.
enum class Kind { Base, Toad, Critter };
enum class Probe { Walk, Jump, Fall };

struct GridCase {
    const char* name;
    std::vector<std::string> rows; // top row first; the agent stands at (0, y)
    Kind kind;
    int y;
    Probe probe;
    float lava;       // the lava's top row
    // A negative landX marks an expected failure, and landY is then not read.
    int landX, landY; // -1: the test fails
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentMovementTest : public agent_test::AgentTest, public testing::WithParamInterface<GridCase> {};

TEST_P(AgentMovementTest, TheGridTestsFindTheTargetOrLeaveNextBlockAlone) {
    const GridCase& c = GetParam();
    Build(c.rows);
    // The fall test takes the lava height from the manager's Instance, so both are set before the
    // probe runs.
    game::QGameManager& lava = engine::GameObject::Create("Game").AddComponent<game::QGameManager>();
    lava.LavaY = c.lava;
    game::QGameManager::Instance = &lava;
    game::QAgent* agent = nullptr;
    if (c.kind == Kind::Base) {
        agent = &Base(0, c.y);
    } else {
        engine::GameObject& object = engine::GameObject::Create("Agent");
        // The cast gives both branches the type QAgent*, which the conditional needs because the
        // two components are different classes.
        agent = c.kind == Kind::Toad ? static_cast<game::QAgent*>(&object.AddComponent<game::QGroundEnemy>())
                                     : &object.AddComponent<game::QCritter>();
        agent->Initialize(0, c.y, MoveDirection::Right, 1);
    }
    // Column -7 is in none of the grids, so finding it afterwards proves that a failed test wrote
    // nothing.
    game::Block marker;
    marker.SetX(-7);
    agent->NextBlock = marker;
    const bool passed = c.probe == Probe::Walk   ? AgentMovement::WalkBlock(*agent, MoveDirection::Right)
                        : c.probe == Probe::Jump ? AgentMovement::JumpBlock(*agent, MoveDirection::Right)
                                               : AgentMovement::FallBlock(*agent, MoveDirection::Right);
    EXPECT_EQ(passed, c.landX >= 0);
    EXPECT_EQ(agent->NextBlock.X(), passed ? c.landX : -7);
    if (passed) {
        EXPECT_EQ(agent->NextBlock.Y(), c.landY);
    }
}

// Far below row 0, so lava can't affect the rows that use it.
constexpr float kNoLava = -100.0f;

// The cases come in pairs around each limit. The base agent jumps five rows but not six, and a
// toad not even five. A landing on row 2 is refused with lava at 2.5 and allowed at 1.9. A critter
// drops two rows only if its own column has a block one row down, but a single row needs no such
// block.
INSTANTIATE_TEST_SUITE_P(
    Grid, AgentMovementTest,
    testing::Values(
        GridCase{"WalkOntoABlockWithAirAbove", {"..", "##"}, Kind::Base, 0, Probe::Walk, kNoLava, 1, 0},
        GridCase{"NoWalkUnderABlock", {".#", "##"}, Kind::Base, 0, Probe::Walk, kNoLava, -1, 0},
        GridCase{"NoWalkOntoAnElevator", {"..", "#E"}, Kind::Base, 0, Probe::Walk, kNoLava, -1, 0},
        GridCase{"NoJumpOverAnElevatorWithNothingAbove", {"..", "#E"}, Kind::Base, 0, Probe::Jump, kNoLava, -1, 0},
        GridCase{"JumpOntoAWallOfFive", {"..", ".#", ".#", ".#", ".#", ".#", "##"}, Kind::Base, 0, Probe::Jump, kNoLava, 1, 5},
        GridCase{"NoJumpOntoAWallOfSix", {"..", ".#", ".#", ".#", ".#", ".#", ".#", "##"}, Kind::Base, 0, Probe::Jump, kNoLava, -1, 0},
        GridCase{"AToadJumpsFourAtMost", {"..", ".#", ".#", ".#", ".#", ".#", "##"}, Kind::Toad, 0, Probe::Jump, kNoLava, -1, 0},
        GridCase{"NoJumpOfTwoUnderALowCeiling", {"..", "##", ".#", "##"}, Kind::Base, 0, Probe::Jump, kNoLava, -1, 0},
        GridCase{"AJumpOfOneNeverLooksUp", {"#.", ".#", "##"}, Kind::Base, 0, Probe::Jump, kNoLava, 1, 1},
        GridCase{"NoJumpOntoAnElevatorInTheWall", {"..", ".E", "##"}, Kind::Base, 0, Probe::Jump, kNoLava, -1, 0},
        GridCase{"FallFiveRows", {"#.", "#.", "#.", "#.", "#.", "##"}, Kind::Base, 5, Probe::Fall, kNoLava, 1, 0},
        GridCase{"NoFallOfSixRows", {"#.", "#.", "#.", "#.", "#.", "#.", "##"}, Kind::Base, 6, Probe::Fall, kNoLava, -1, 0},
        GridCase{"NoFallIntoTheLava", {"#.", "#.", "#.", "##", "..", ".."}, Kind::Base, 5, Probe::Fall, 2.5f, -1, 0},
        GridCase{"FallAboveTheLava", {"#.", "#.", "#.", "##", "..", ".."}, Kind::Base, 5, Probe::Fall, 1.9f, 1, 2},
        GridCase{"NoFallOntoAnElevator", {"#.", "#.", "#E"}, Kind::Base, 2, Probe::Fall, kNoLava, -1, 0},
        GridCase{"NoFallWhenTheFrontIsSolid", {"##"}, Kind::Base, 0, Probe::Fall, kNoLava, -1, 0},
        GridCase{"TheSearchStopsAtRowZero", {"#.", "..", "..", ".."}, Kind::Base, 3, Probe::Fall, kNoLava, -1, 0},
        GridCase{"ACritterNeverDropsOffAnOverhang", {"#.", "..", ".#"}, Kind::Critter, 2, Probe::Fall, kNoLava, -1, 0},
        GridCase{"ACritterStepsDownItsOwnColumn", {"#.", "#.", "##"}, Kind::Critter, 2, Probe::Fall, kNoLava, 1, 0},
        GridCase{"ACritterDropsOneRowFromALedge", {"#.", ".#"}, Kind::Critter, 1, Probe::Fall, kNoLava, 1, 0}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

using agent_test::AgentTest;

TEST_F(AgentTest, TheBlockFormsTestTheGivenFront) {
    game::World& w = Build({"...", "###"});
    auto& agent = Base(1, 0);
    // The given block is the front to test, so no direction is needed. Column 0 is solid with air
    // above, which allows a walk; column 2 is solid too, which rules out the fall below.
    EXPECT_TRUE(AgentMovement::WalkBlock(agent, w.GetBlock(0, 0)));
    EXPECT_EQ(agent.NextBlock.X(), 0);
    EXPECT_TRUE(AgentMovement::WalkBlock(agent, MoveDirection::Left));
    EXPECT_FALSE(AgentMovement::FallBlock(agent, w.GetBlock(2, 0)));
}

} // namespace
