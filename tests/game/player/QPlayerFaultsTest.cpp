/*
 * Covers the player's edge cases: ground that vanishes, columns without a floor, a punch
 * interrupted by a fall, a move time of zero and a restart on another map. Most tests build a
 * small map from strings, remove the ground with SetSolidLayers(0) or tap toward a gap, then step
 * frames and look at the recorded event strings. The number after ActionStart or ActionEnd is the
 * MoveType value, so 2 is a fall, 3 a fall in place and 4 a punch.
 */
#include "PlayerFixture.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using game::MoveDirection;
using game::MoveType;
using playertest::PlayerTest;

class PlayerFaultsTest : public PlayerTest {
protected:
    // Every row the player was placed on.
    std::vector<int> PlacedRows() {
        std::vector<int> rows;
        for (const auto& line : heard) {
            // rfind with position 0 matches only at the start of the line, so it serves as a
            // prefix test. From "MoveEnd 1,0" the text after the comma gives row 0.
            if (line.rfind("MoveEnd ", 0) == 0) {
                rows.push_back(std::stoi(line.substr(line.find(',') + 1)));
            }
        }
        return rows;
    }
};

TEST_F(PlayerFaultsTest, NoFallInPlaceStartsOnRowZero) {
    Build({"...", "...", "###"}, 1, 0);
    Cell(1, 0).SetSolidLayers(0);
    Step(30);
    EXPECT_FALSE(player->CurrentlyMoving());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(player->Y(), 0);
    // Against an unsigned bound, a negative row kept as a score would count as a huge number and
    // fail.
    EXPECT_LT(Profile().BestScore, 100u);
}

TEST_F(PlayerFaultsTest, AFallInPlaceWithNoFloorStopsOnRowZero) {
    Build({"...", ".#.", "..."}, 1, 1);
    Cell(1, 1).SetSolidLayers(0);
    Step(60);
    // Row 0 has no floor either, yet the player is placed there once and goes no lower.
    EXPECT_EQ(PlacedRows(), std::vector<int>{0});
    EXPECT_EQ(Count("ActionStart 3"), 1) << "the player then stays on row 0";
    EXPECT_EQ(player->Y(), 0);
    EXPECT_LT(Profile().BestScore, 100u);
}

struct NoFloorCase {
    const char* name;
    std::vector<std::string> rows;
    int spawnY;
};

// Column 2 is empty from the player's row down to row 0 in both cases, so there is nowhere to
// land.
class NoFloorTapTest : public PlayerFaultsTest, public testing::WithParamInterface<NoFloorCase> {};

// A drop whose column has no floor down to row 0 slides in place instead.
TEST_P(NoFloorTapTest, ATapOffAnEdgeWithNoFloorSlidesInPlace) {
    const NoFloorCase& c = GetParam();
    Build(c.rows, 1, c.spawnY);
    player->InputDirection(MoveDirection::Right, false);
    // 18 frames are 0.3 s, the same time as a drop of one row. The action still ends as number 2,
    // a fall, but no MoveEnd is heard because the player never changes cell.
    EXPECT_EQ(StepUntilIdle(), 18);
    EXPECT_EQ(player->X(), 1);
    EXPECT_EQ(player->Y(), c.spawnY);
    EXPECT_TRUE(PlacedRows().empty());
    EXPECT_EQ(Count("ActionEnd 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Edges, NoFloorTapTest,
                         testing::Values(NoFloorCase{"FromRowZero", {"...", "...", "##."}, 0},
                                         NoFloorCase{"OverAColumnOfAir", {"...", "##.", "...", "..."}, 2}),
                         [](const testing::TestParamInfo<NoFloorCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerFaultsTest, APunchCutByTheGroundCheckEndsSilentlyAndTheFallBegins) {
    Build({"......", "..#...", "..#...", ".##...", "......", "######"}, 1, 2);
    player->InputDirection(MoveDirection::Right, false);
    ASSERT_EQ(player->PreviousMove(), MoveType::Punch);
    // The cut comes on the fifth of the punch's 18 frames, well before the break at half, so the
    // block in column 2 keeps its layer.
    Step(4);
    Cell(1, 2).SetSolidLayers(0);
    Step();
    EXPECT_EQ(player->PreviousMove(), MoveType::FallInPlace);
    EXPECT_FALSE(player->MovingToHeigherRow());
    EXPECT_FALSE(player->QueuedMovement().has_value());
    StepUntilIdle();
    // A punch cut by the ground check reports no end, unlike one cut by a swipe, which does.
    EXPECT_EQ(Count("ActionEnd 4"), 0);
    EXPECT_EQ(Count("ActionEnd 3"), 1);
    EXPECT_EQ(Cell(2, 3).SolidLayers(), 1) << "stopped before its break";
    EXPECT_EQ(player->Y(), 0);
}

// In the rest of a two-row fall the action's time is 0: any input then counts as late, even one that comes
// in the very frame the idle tick reset the clock of the last move.
TEST_F(PlayerFaultsTest, AMoveTimeOfZeroIsPastBothThresholdsEvenWithNoTimePassed) {
    Build({"....", ".#..", "....", ".#..", "####"}, 1, 3);
    // Start the fall a little after an idle tick, so the next tick comes during its last row.
    while (player->LastMoveTime() != engine::Time::time()) {
        Step();
    }
    Step(6);
    Cell(1, 3).SetSolidLayers(0);
    bool tapped = false;
    // The tap waits for a frame that is in the last row and also has a freshly reset clock.
    // Elapsed time and move time are then both 0, so a plain "elapsed > time" test would say 0 > 0
    // and wrongly treat the tap as early. The limit of 120 frames turns a missed moment into a
    // failure instead of an endless loop.
    for (int frame = 0; frame < 120 && !tapped; ++frame) {
        Step();
        if (player->CurrentlyMoving() && player->MoveTime() == 0.0f &&
            player->LastMoveTime() == engine::Time::time()) {
            player->InputDirection(MoveDirection::Right, false);
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped) << "no idle tick fell in the fall's last row";
    EXPECT_EQ(player->QueuedMovement(), MoveDirection::Right);
}

TEST_F(PlayerFaultsTest, InitializeRecordsTheSafeSpotOfTheNewMap) {
    const std::vector<std::string> rows = {"......", "......", "######"};
    std::vector<game::Map> rooms;
    rooms.push_back(playertest::MapOf(rows, 4, 0));
    Build(rows, 1, 0, std::move(rooms));
    // The room has to be current before Initialize. The safe spot must then read (4, 0), not the
    // (1, 0) where the player was first built on the home map.
    world->SetCurrentMapIndex(0);
    player->Initialize(4, 0);
    EXPECT_EQ(player->LastKnownSafeSpot(), (game::Vector2Int{4, 0}));
    EXPECT_EQ(player->transform().position(), game::World::WorldPosition(4, 0));
}

} // namespace
