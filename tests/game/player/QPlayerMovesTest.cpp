/*
 * Pins down which action a tap starts, how long falls take, which events they send and how the
 * camera reacts. Maps are given as strings with the last one as row 0, and a player's cell is the
 * block stood on, not the air above it. InputDirection decides the action at once, so many checks
 * need no frame; Step and StepUntilIdle then run it to its end. The event strings in heard are
 * compared in order, which makes the order of notifications part of what is promised.
 */
#include "PlayerFixture.h"

#include "engine/core/Time.h"
#include "game/framework/Zub2RandomUtilities.h"

#include <gtest/gtest.h>

namespace {

using game::MoveDirection;
using game::MoveType;
using playertest::PlayerTest;

// Row 1 is the fourth string and the player's own level, row 2 the block in front of the body and
// row 3 the space above it. Those cells of column 1 decide between nothing, a punch, a jump and a
// fall.
struct TapCase {
    const char* name;
    std::vector<std::string> rows; // the player stands on (2, 1) and taps left, toward column 1
    // Empty when the tap must start no action at all.
    std::optional<MoveType> started;
    std::string firstStep; // the first step's target, empty for none
    MoveDirection facing;
};

class TapDecisionTest : public PlayerTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapDecisionTest, TheColumnDecidesTheAction) {
    const TapCase& c = GetParam();
    Build(c.rows, 2, 1);
    player->InputDirection(MoveDirection::Left, false);
    // The lead is checked before the early return below, because a tap against an unbreakable wall
    // moves the camera focus too although the player neither moves nor turns.
    EXPECT_EQ(camera->focalPointDeltaX(), -1) << "every tap that is not refused leads the camera";
    EXPECT_EQ(player->Facing, c.facing);
    if (!c.started) {
        EXPECT_FALSE(player->CurrentlyMoving());
        EXPECT_TRUE(heard.empty());
        return;
    }
    EXPECT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->PreviousMove(), *c.started);
    // Only a first step to row 2 leads upward from row 1; a step across to "1,1" or a drop to
    // "1,0" must leave the flag false.
    EXPECT_EQ(player->MovingToHeigherRow(), c.firstStep == "1,2");
    EXPECT_EQ(player->MoveDirectionHistory.front(), MoveDirection::Left);
    const std::string start = "ActionStart " + std::to_string(static_cast<int>(*c.started));
    if (c.firstStep.empty()) {
        // A punch has no target cell, so it sends no MoveStart. Moving actions announce the step
        // first and the action second.
        EXPECT_EQ(heard, std::vector<std::string>{start});
    } else {
        EXPECT_EQ(heard, (std::vector<std::string>{"MoveStart " + c.firstStep, start}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, TapDecisionTest,
    testing::Values(
        TapCase{"UnbreakableWallDoesNothingAndDoesNotTurn", {"....", ".#..", ".X..", ".##.", "####"}, std::nullopt, "",
                MoveDirection::Right},
        TapCase{"CrateAtHeadHeightIsPunchedEvenWithRoomAbove", {"....", "....", ".C..", ".##.", "####"},
                MoveType::Punch, "", MoveDirection::Left},
        TapCase{"BreakableWallIsPunched", {"....", ".#..", ".#..", ".##.", "####"}, MoveType::Punch, "",
                MoveDirection::Left},
        TapCase{"BreakableBlockWithRoomAboveIsJumpedOnto", {"....", "....", ".#..", ".##.", "####"}, MoveType::Jump,
                "1,2", MoveDirection::Left},
        TapCase{"FloorBesideIsSteppedAcross", {"....", "....", "....", ".##.", "####"}, MoveType::Jump, "1,1",
                MoveDirection::Left},
        TapCase{"AirBesideIsDroppedInto", {"....", "....", "....", "..#.", "####"}, MoveType::Fall, "1,0",
                MoveDirection::Left}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ATapOffTheMapIsRefusedBeforeItLeadsTheCamera) {
    // Column 0 is the left edge, so the tap aims at column -1.
    Build({"...", "...", "#..", "###"}, 0, 1);
    player->InputDirection(MoveDirection::Left, false);
    EXPECT_FALSE(player->CurrentlyMoving());
    EXPECT_EQ(camera->focalPointDeltaX(), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PlayerTest, RefusalsComeBeforeTheLead) {
    Build({"....", "....", "....", ".##.", "####"}, 2, 1);
    // Sets one lock, taps, and clears the lock again, so each check sees a single lock and the
    // scene stays usable for the next. A refusal means no movement and an untouched camera focus,
    // since an accepted tap would leave -1 there.
    const auto refusedBy = [&](auto&& set, auto&& clear) {
        set();
        player->InputDirection(MoveDirection::Left, false);
        const bool refused = !player->CurrentlyMoving() && camera->focalPointDeltaX() == 0;
        clear();
        return refused;
    };
    EXPECT_TRUE(refusedBy([] { game::QTutorialManager::FreezeAll = true; },
                          [] { game::QTutorialManager::FreezeAll = false; }));
    EXPECT_TRUE(refusedBy([] { game::QTutorialManager::FreezeAllButSlam = true; },
                          [] { game::QTutorialManager::FreezeAllButSlam = false; }));
    EXPECT_TRUE(refusedBy([] { game::QPlayer::InKeyRingOrElevatorPassPrompt = true; },
                          [] { game::QPlayer::InKeyRingOrElevatorPassPrompt = false; }));
    EXPECT_TRUE(refusedBy([&] { player->Frozen = true; }, [&] { player->Frozen = false; }));
    // The slide lock holds only while the tutorial is unfinished.
    game::QTutorialManager::FreezeAllButSlide = true;
    // The same tap now goes through, which also shows that the refusals above came from the locks
    // and not from the map.
    player->InputDirection(MoveDirection::Left, false);
    EXPECT_TRUE(player->CurrentlyMoving());
}

// The hop takes 18 frames and each further row 9, so 3 rows need 18 + 2 * 9 = 36.
struct FallCase {
    int rows;             // rows fallen in all
    int frames;           // the action's length at 60 frames per second
    // These are the action's times, not the lengths of the rows. After the hop's 0.3 the value is
    // 0.15 s for each row beyond the second: 0 for a fall of two rows, 0.15 for three and 0.3 for
    // four.
    std::vector<float> moveTimes; // moveTime at each step's start
};

class FallTest : public PlayerTest, public testing::WithParamInterface<FallCase> {};

// The player on (1, 5) drops right into column 2, whose floor lies the given rows lower.
TEST_P(FallTest, AHopThenAQuickRowForEachFurtherRow) {
    const FallCase& c = GetParam();
    std::vector<std::string> rows = {".....", ".....", ".#...", ".#...", ".#...", ".#...", ".#...", "#####"};
    const int floor = 5 - c.rows;
    // Strings run from the top, so row y is at index 7 - y. A fall of 4 rows ends on row 1 and
    // puts the block into string 6.
    rows[static_cast<std::size_t>(7 - floor)][2] = '#';
    Build(rows, 1, 5);
    std::vector<float> moveTimes;
    // MoveTime is sampled inside the callback because it changes from step to step and reads -1
    // once the player is idle.
    player->OnPlayerMoveStart.AddCallback(this, [&](game::Vector2Int) { moveTimes.push_back(player->MoveTime()); });
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_EQ(StepUntilIdle(), c.frames);
    EXPECT_EQ(moveTimes.size(), c.moveTimes.size());
    // The size check above does not stop the test, so the loop is held to the shorter list to stay
    // in range.
    for (std::size_t i = 0; i < std::min(moveTimes.size(), c.moveTimes.size()); ++i) {
        EXPECT_NEAR(moveTimes[i], c.moveTimes[i], 1e-5f) << "step " << i;
    }
    EXPECT_EQ(CountPrefix("MoveStart"), c.rows);
    EXPECT_EQ(CountPrefix("MoveEnd"), c.rows);
    // Fall is heard for each row but Land only for the last, so a listener can tell passing a row
    // from touching down.
    EXPECT_EQ(Count("Fall"), c.rows);
    EXPECT_EQ(Count("Land"), 1);
    EXPECT_EQ(Count("ActionStart 2"), 1);
    EXPECT_EQ(Count("ActionEnd 2"), 1) << "the action completes exactly once";
    EXPECT_EQ(player->X(), 2);
    EXPECT_EQ(player->Y(), floor);
    EXPECT_EQ(player->transform().position(), game::World::WorldPosition(2, floor));
    EXPECT_EQ(player->MoveTime(), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, FallTest,
                         testing::Values(FallCase{1, 18, {0.3f}}, FallCase{2, 27, {0.3f, 0.0f}},
                                         FallCase{3, 36, {0.3f, 0.15f, 0.15f}},
                                         FallCase{4, 45, {0.3f, 0.3f, 0.3f, 0.3f}}));

TEST_F(PlayerTest, AFallInPlaceEndsEveryRowButStartsNone) {
    Build({"...", ".#.", "...", "...", "###"}, 1, 3);
    Cell(1, 3).SetSolidLayers(0);
    Step();
    EXPECT_EQ(player->PreviousMove(), MoveType::FallInPlace);
    EXPECT_EQ(camera->focalPointDeltaX(), 0);
    StepUntilIdle();
    // Landing is announced before the last MoveEnd, and no MoveStart appears at all. A fall the
    // player did not ask for also leaves the camera focus and the direction history alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"ActionStart 3", "Fall", "MoveEnd 1,2", "Fall", "MoveEnd 1,1", "Fall",
                                               "Land", "MoveEnd 1,0", "ActionEnd 3"}));
    EXPECT_EQ(player->Y(), 0);
    for (const auto& entry : player->MoveDirectionHistory) {
        EXPECT_FALSE(entry.has_value());
    }
}

TEST_F(PlayerTest, TheIdleTickKeepsTheLastMoveRecent) {
    Build({"......", "......", "######"}, 0, 0);
    for (int i = 0; i < 200; ++i) {
        Step();
        // 200 frames are over 3 seconds, long enough for several ticks; the small margin absorbs
        // float rounding.
        EXPECT_LE(engine::Time::time() - player->LastMoveTime(), 0.5f + 1e-4f);
    }
}

TEST_F(PlayerTest, LandingOnAVanishedPhaseBlockFallsOnToTheNextFloor) {
    Build({".....", ".#...", ".....", "..P..", ".....", "#####"}, 1, 4);
    player->InputDirection(MoveDirection::Right, false);
    // The phase block turns off while the player is on the way down to it.
    Step(20);
    Cell(2, 2).SetSolidLayers(0);
    StepUntilIdle();
    EXPECT_EQ(player->Y(), 0);
    // The fall goes on as the same action: a landing on the vanished block would add a second
    // Land, and a restart a second end.
    EXPECT_EQ(Count("Land"), 1);
    EXPECT_EQ(Count("ActionEnd 2"), 1);
}

TEST_F(PlayerTest, AJumpUpArcsAboveItsLineAndEndsExactlyOnTheCell) {
    Build({"....", "....", "..#.", ".##.", "####"}, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    float highest = 0.0f;
    while (player->CurrentlyMoving()) {
        Step();
        highest = std::max(highest, player->transform().position().y);
    }
    EXPECT_GT(highest, game::Block::Size * 2.0f) << "the arc rises above the target cell";
    // Compared exactly, so the end of the arc must put the player on the cell without a rounding
    // remainder.
    EXPECT_EQ(player->transform().position(), game::World::WorldPosition(2, 2));
    EXPECT_EQ(player->Y(), 2);
    EXPECT_FALSE(player->MovingToHeigherRow());
}

TEST_F(PlayerTest, TheBodyTurnsWithItsMoves) {
    Build({"....", "....", "####"}, 1, 0);
    player->InputDirection(MoveDirection::Left, false);
    // The body turns by mirroring: a negative x scale faces left.
    EXPECT_LT(player->transform().localScale().x, 0.0f);
    StepUntilIdle();
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_GT(player->transform().localScale().x, 0.0f);
}

TEST_F(PlayerTest, ThePlayersOwnMovesDrawNothingFromTheSharedGenerator) {
    // Two stacked blocks in column 2 make the first tap a punch. One count spans all three inputs,
    // so a draw from any of them would show.
    Build({".......", ".......", "..#....", "..#....", "#######"}, 1, 0);
    const auto before = game::Zub2RandomUtilities::SharedRandom().Draws();
    player->InputDirection(MoveDirection::Right, false); // punch
    StepUntilIdle();
    player->InputDirection(MoveDirection::Right, false); // jump up
    StepUntilIdle();
    player->InputSlide(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), before);
}

// A step down leaves the camera's row while the lava is on screen and moves it while the lava is off.
class DownwardStepTest : public PlayerTest, public testing::WithParamInterface<bool> {};

TEST_P(DownwardStepTest, FollowsOnlyWhileTheLavaIsOffScreen) {
    const bool lavaShowing = GetParam();
    // The player drops from row 2 into column 1, whose floor is row 0, so the first step's target
    // is row 1. That is where the 1.0f expected below comes from.
    Build({"....", "#...", "....", "####"}, 0, 2);
    camera->SetTargetRow(10);
    manager->LavaY = lavaShowing ? 10.0f : -100.0f;
    // Confirms that the chosen height really puts the lava on or off screen before the camera is
    // judged by it.
    ASSERT_EQ(manager->IsLavaShowing(), lavaShowing);
    player->InputDirection(MoveDirection::Right, false);
    // Read without stepping a frame, because the camera's target row is set when the step starts.
    EXPECT_EQ(camera->runningCameraY(), (lavaShowing ? 10.0f : 1.0f) * game::Block::Size);
}

INSTANTIATE_TEST_SUITE_P(Lava, DownwardStepTest, testing::Bool());

} // namespace
