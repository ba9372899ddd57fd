/*
 * Covers input that arrives while an action is still running: it is dropped, stored for a replay
 * at the end, or allowed to cut a punch short. Progress through the action decides, and since
 * steps and punches last 18 frames, each frame count passed to Step stands for a share of that
 * length. One stored tap is kept at a time, and its replay can still be dropped, for example at
 * the lava. The last test follows the safe spot, which is updated as moves complete.
 */
#include "PlayerFixture.h"

#include <gtest/gtest.h>

namespace {

using game::MoveDirection;
using game::MoveType;
using playertest::PlayerTest;

// A floor of plain blocks to step along; the player starts on (1, 1).
const std::vector<std::string> kFloor = {"......", "......", "######", "######"};

struct LateTapCase {
    int frames;   // frames into a 0.3 s step when the second tap comes
    bool stored;
};

class LateTapTest : public PlayerTest, public testing::WithParamInterface<LateTapCase> {};

TEST_P(LateTapTest, ATapPastMoreThanHalfTheStepIsReplayed) {
    const LateTapCase& c = GetParam();
    Build(kFloor, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    Step(c.frames);
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_EQ(player->QueuedMovement().has_value(), c.stored);
    StepUntilIdle();
    // The second wait leaves time for a replayed step. A stored tap takes the player from column 1
    // through 2 to 3; a dropped one leaves the player on 2.
    StepUntilIdle();
    EXPECT_EQ(player->X(), c.stored ? 3 : 2);
    EXPECT_EQ(CountPrefix("ActionStart"), c.stored ? 2 : 1);
}

// 9 frames are 50 % of the step, 11 frames 61 %.
INSTANTIATE_TEST_SUITE_P(Progress, LateTapTest, testing::Values(LateTapCase{9, false}, LateTapCase{11, true}));

// The later tap overwrites the earlier one instead of lining up behind it. The player goes from
// column 2 to 3 and back to 2; had the first late tap been kept, column 4 would be the end.
TEST_F(PlayerTest, OfTwoLateTapsOnlyTheLastIsReplayed) {
    Build(kFloor, 2, 1);
    player->InputDirection(MoveDirection::Right, false);
    Step(11);
    player->InputDirection(MoveDirection::Right, false);
    Step(2);
    player->InputDirection(MoveDirection::Left, false);
    StepUntilIdle();
    EXPECT_EQ(player->PreviousMove(), MoveType::Jump);
    EXPECT_EQ(player->Facing, MoveDirection::Left);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 2);
    EXPECT_FALSE(player->QueuedMovement().has_value());
}

// The player on (1, 1) punches the wall of column 2 (a crystal under a block).
const std::vector<std::string> kWall = {"......", "..#...", "..K...", "######", "######"};

TEST_F(PlayerTest, ASwipeAfterFortyPercentOfAPunchCutsItBeforeTheBlockBreaks) {
    Build(kWall, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    ASSERT_EQ(player->PreviousMove(), MoveType::Punch);
    Step(8); // 44 %
    player->InputSlide(MoveDirection::Left, false);
    // The break comes at frame 9 and the swipe at frame 8, so the crystal cell still has both
    // layers.
    EXPECT_EQ(Cell(2, 2).SolidLayers(), 2) << "cut before the break at half the punch";
    // The cut punch reports its end before the slide takes over, so starts and ends stay paired
    // for listeners.
    EXPECT_EQ(Count("ActionEnd 4"), 1);
    EXPECT_EQ(Count("Slide"), 1);
    EXPECT_EQ(player->PreviousMove(), MoveType::Slide);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 0);
}

// Too early to cut and too early to store, so the tap leaves no trace. The punch runs on and takes
// one of the two layers.
TEST_F(PlayerTest, ATapBeforeFortyPercentOfAPunchIsDropped) {
    Build(kWall, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    Step(6); // 33 %
    player->InputDirection(MoveDirection::Left, false);
    EXPECT_EQ(player->PreviousMove(), MoveType::Punch);
    EXPECT_FALSE(player->QueuedMovement().has_value());
    StepUntilIdle();
    EXPECT_EQ(Cell(2, 2).SolidLayers(), 1);
    EXPECT_EQ(player->X(), 1);
}

struct PunchTapCase {
    int frames;
    bool stored;
};

class PunchTapTest : public PlayerTest, public testing::WithParamInterface<PunchTapCase> {};

// A tap toward the punched wall does not cut the punch even at 61 %, far past the cutting
// threshold. It waits and becomes a second punch, whereas at 50 % it is lost.
TEST_P(PunchTapTest, APunchTapDuringAPunchIsStoredOnlyPastFiftyFivePercent) {
    const PunchTapCase& c = GetParam();
    Build(kWall, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    Step(c.frames);
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_EQ(player->QueuedMovement().has_value(), c.stored);
    EXPECT_EQ(player->PreviousMove(), MoveType::Punch);
    StepUntilIdle();
    StepUntilIdle();
    EXPECT_EQ(Count("ActionStart 4"), c.stored ? 2 : 1);
    // The first punch already breaks the crystal, so a second one must not report it again.
    EXPECT_EQ(Count("CrystalBreak"), 1);
}

INSTANTIATE_TEST_SUITE_P(Progress, PunchTapTest, testing::Values(PunchTapCase{9, false}, PunchTapCase{11, true}));

// The punch tap stored late in a punch is replayed by the cut itself; the cutting swipe then meets that
// new punch at its start and is dropped instead of sliding beside it.
TEST_F(PlayerTest, TheInputThatCutsAPunchNeverRunsBesideAReplayedPunch) {
    Build(kWall, 1, 1);
    player->InputDirection(MoveDirection::Right, false);
    Step(11);
    player->InputDirection(MoveDirection::Right, false);
    ASSERT_TRUE(player->QueuedMovement().has_value());
    Step(2);
    // At frame 13 the first punch is 72 % done, so the swipe may cut it. Ending that punch starts
    // the stored one at 0 %, where the same swipe is too early to cut again.
    player->InputSlide(MoveDirection::Left, false);
    EXPECT_EQ(player->PreviousMove(), MoveType::Punch);
    EXPECT_EQ(Count("Slide"), 0);
    EXPECT_EQ(Count("ActionStart 4"), 2);
    StepUntilIdle();
    EXPECT_EQ(Count("ActionEnd 4"), 2);
    EXPECT_EQ(player->X(), 1);
    EXPECT_FALSE(player->CurrentlyMoving());
}

TEST_F(PlayerTest, NothingIsStoredDuringAnInPlaceSlide) {
    Build({"......", "..#...", "..#...", "######", "######"}, 1, 1);
    // With the block at body height unbreakable, the slide has nowhere to go and plays on the
    // spot.
    Cell(2, 2).SetBreakable(false);
    player->InputSlide(MoveDirection::Right, false);
    ASSERT_TRUE(player->CurrentlyMoving());
    EXPECT_EQ(player->MoveTime(), -1.0f);
    EXPECT_FALSE(player->Invincible()) << "an in-place slide is never invincible";
    // 15 of 18 frames are 83 %, late enough to be stored in an ordinary step, so it is the kind of
    // action that refuses the input here. The remaining 3 frames show that the slide was not cut
    // either.
    Step(15);
    player->InputDirection(MoveDirection::Left, false);
    player->InputSlide(MoveDirection::Left, false);
    EXPECT_FALSE(player->QueuedMovement().has_value());
    EXPECT_FALSE(player->QueuedSlide().has_value());
    EXPECT_EQ(StepUntilIdle(), 3);
    EXPECT_EQ(player->X(), 1);
    // The Slide event belongs to slides that change cell; this one is known only by its action
    // number 1.
    EXPECT_EQ(Count("Slide"), 0);
    EXPECT_EQ(Count("ActionEnd 1"), 1);
}

// The player on (2, 6) drops left onto (1, 4) and, late in the drop, taps right: toward column 2, whose
// only floor is on row 1.
struct LavaReplayCase {
    const char* name;
    bool inRoom;
    float lavaY;
    // Tells the two dropped cases apart. With the lava at 3 on the home map the tap stops before
    // the turn and the player still faces left; in the room it gets past the lava check, turns the
    // player right and is dropped afterwards.
    MoveDirection facing; // a replayed tap turns the player even when it is then dropped
    int actions;
};

class LavaReplayTest : public PlayerTest, public testing::WithParamInterface<LavaReplayCase> {};

TEST_P(LavaReplayTest, AStoredTapStopsAtTheLavaOutsideRooms) {
    const LavaReplayCase& c = GetParam();
    const std::vector<std::string> rows = {"....", "..#.", "....", ".#..", "....", "....", "..#.", "####"};
    std::vector<game::Map> rooms;
    if (c.inRoom) {
        rooms.push_back(playertest::MapOf(rows, 2, 6));
    }
    Build(rows, 2, 6, std::move(rooms));
    if (c.inRoom) {
        world->SetCurrentMapIndex(0);
    }
    manager->LavaY = c.lavaY;
    player->InputDirection(MoveDirection::Left, false);
    // 11 frames are 61 % of the first 0.3 s hop, so the tap is late enough to be stored although
    // the drop still has a row to go.
    Step(11);
    player->InputDirection(MoveDirection::Right, false);
    ASSERT_TRUE(player->QueuedMovement().has_value());
    StepUntilIdle();
    // Row 1 lies below a lava height of 3 but above 0.5, so only the last case drops into column 2
    // and counts a second action.
    EXPECT_EQ(player->X(), c.actions == 2 ? 2 : 1);
    EXPECT_EQ(player->Facing, c.facing);
    EXPECT_EQ(CountPrefix("ActionStart"), c.actions);
    StepUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Lava, LavaReplayTest,
    testing::Values(LavaReplayCase{"HomeMapStopsAtTheLavaRow", false, 3.0f, MoveDirection::Left, 1},
                    LavaReplayCase{"RoomIgnoresTheLavaButTheFallIsStillDropped", true, 3.0f, MoveDirection::Right, 1},
                    LavaReplayCase{"FloorAboveTheLavaIsReplayed", false, 0.5f, MoveDirection::Right, 2}),
    [](const testing::TestParamInfo<LavaReplayCase>& info) { return std::string(info.param.name); });

// The path along row 1 runs over C and B and then onto a plain block. The spot stays at (0, 1) for
// the first two stops, and moves on to (3, 1) only when the plain block is reached.
TEST_F(PlayerTest, CompletingOnACrateOrHazardKeepsTheSafeSpot) {
    Build({"......", "......", "#CB#..", "######"}, 0, 1);
    player->InputDirection(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 1);
    EXPECT_EQ(player->LastKnownSafeSpot(), (game::Vector2Int{0, 1}));
    player->InputDirection(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->LastKnownSafeSpot(), (game::Vector2Int{0, 1}));
    player->InputDirection(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->LastKnownSafeSpot(), (game::Vector2Int{3, 1}));
}

} // namespace
