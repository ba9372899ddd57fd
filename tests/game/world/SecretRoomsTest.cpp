#include "game/world/SecretRoomGenerators.h"
#include "game/world/WorldGeneration.h"
#include "tests/game/world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::BlockGrid;
using game::BlockItem;
using game::BlockType;
using game::SecretRoomGenerators;
using game::SeededRandom;

// Whether the room's cells are what the layout's digits allow, cell by cell, with the spawn on its first 5.
bool MatchesLayout(const game::Map& room, std::span<const std::string_view> rows) {
    const BlockGrid& grid = room.Grid;
    if (grid.Width() != 75 || grid.Height() != 60) {
        return false;
    }
    bool spawnFound = false;
    for (int y = 0; y < grid.Height(); ++y) {
        const std::string_view line = y < static_cast<int>(rows.size()) ? rows[rows.size() - 1 - y] : "";
        for (int x = 0; x < grid.Width(); ++x) {
            const game::BlockData& cell = grid.At(x, y);
            const char digit = x < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(x)] : '0';
            const bool wall = cell.Solid() && cell.Type() == BlockType::Block && !cell.Breakable();
            bool ok = false;
            switch (digit) {
            case '0':
                ok = !cell.Solid() && cell.Item() == BlockItem::None && cell.Type() == BlockType::Block;
                break;
            case '1':
            case '2':
            case '9':
                ok = wall && cell.Item() == BlockItem::None;
                break;
            case '3':
                ok = !cell.Solid() && cell.Type() == BlockType::Invisible && cell.Item() == BlockItem::Coin;
                break;
            case '4':
                ok = wall && (cell.Item() == BlockItem::None || cell.Item() == BlockItem::Coin);
                break;
            case '5':
                if (!spawnFound) {
                    ok = wall && cell.Item() == BlockItem::None && room.PlayerSpawnX == x &&
                         room.PlayerSpawnY == y;
                    spawnFound = true;
                } else {
                    ok = wall && cell.Item() == BlockItem::SecretRoom;
                }
                break;
            case '6':
                ok = cell.Type() == BlockType::Crate && cell.SolidLayers() == 1 && cell.Breakable();
                break;
            case '7':
                ok = (cell.Type() == BlockType::Crate && cell.SolidLayers() == 1) ||
                     (cell.Type() == BlockType::Block && !cell.Solid());
                break;
            case '8':
                ok = wall && cell.Item() == BlockItem::Elevator;
                break;
            default:
                return false;
            }
            if (!ok || cell.Top() != game::WorldGeneration::ShouldGetTopper(grid, x, y)) {
                return false;
            }
        }
    }
    return spawnFound;
}

TEST(SecretRoomsTest, EveryRoomOfAWorldIsOneOfTheFivePooledLayouts) {
    std::vector<int> used(5, 0);
    for (int seed = 1; seed <= 12; ++seed) {
        const auto world = worldtest::Generate(seed, worldtest::InWorld(1 + seed % 5));
        ASSERT_EQ(world.rooms.size(), 10u);
        for (const game::Map& room : world.rooms) {
            EXPECT_TRUE(room.ModuleAreas.Empty());
            int matches = 0;
            for (std::size_t layout = 0; layout < 5; ++layout) {
                if (MatchesLayout(room, SecretRoomGenerators::PooledLayout(layout))) {
                    ++matches;
                    ++used[layout];
                }
            }
            EXPECT_EQ(matches, 1) << "seed " << seed;
        }
    }
    for (std::size_t layout = 0; layout < 5; ++layout) {
        EXPECT_GT(used[layout], 0) << layout;
    }
}

TEST(SecretRoomsTest, LastLineIsRowZeroAndTheFirstFiveIsTheSpawn) {
    SeededRandom random = worldtest::Constant(0.5);
    const game::Map longFlat = SecretRoomGenerators::Generators()[2]->Build(BlockGrid(75, 60), random);
    EXPECT_EQ(longFlat.PlayerSpawnX, 24);
    EXPECT_EQ(longFlat.PlayerSpawnY, 5);
    EXPECT_EQ(longFlat.Grid.At(24, 7).Item(), BlockItem::SecretRoom);
    EXPECT_EQ(longFlat.Grid.At(24, 5).Item(), BlockItem::None);
    EXPECT_TRUE(longFlat.Grid.At(0, 0).Solid());
    EXPECT_TRUE(longFlat.Grid.At(0, 17).Solid());
    EXPECT_FALSE(longFlat.Grid.At(0, 18).Solid());
}

TEST(SecretRoomsTest, SlideRoomHasOnlyADoorAndItsOwnSpawn) {
    SeededRandom random = worldtest::Constant(0.5);
    const game::Map slide = SecretRoomGenerators::Slide().Build(BlockGrid(75, 60), random);
    EXPECT_EQ(slide.PlayerSpawnX, 2);
    EXPECT_EQ(slide.PlayerSpawnY, 45);
    EXPECT_EQ(slide.Grid.At(18, 5).Item(), BlockItem::SecretRoom);
    EXPECT_EQ(slide.Grid.At(2, 45).Item(), BlockItem::None);
}

TEST(SecretRoomsTest, RandomDigitsDrawInReadingOrderAndCanLose) {
    // Crates: bottom-up, the 7s on row 9 come after every 6 below them; a losing 7 is an empty cell.
    SeededRandom random = worldtest::Constant(0.9);
    const game::Map crates = SecretRoomGenerators::Generators()[0]->Build(BlockGrid(75, 60), random);
    EXPECT_EQ(random.Draws(), 2u);
    EXPECT_FALSE(crates.Grid.At(7, 9).Solid());
    EXPECT_FALSE(crates.Grid.At(11, 9).Solid());
    EXPECT_EQ(crates.Grid.At(7, 8).Type(), BlockType::Crate);
    EXPECT_TRUE(crates.Grid.At(7, 5).Top()) << "a wall under a crate";
    EXPECT_FALSE(crates.Grid.At(7, 4).Top()) << "a wall under a wall";
    EXPECT_FALSE(crates.Grid.At(30, 5).Solid());
    EXPECT_FALSE(crates.Grid.At(30, 5).Top());

    SeededRandom coins = worldtest::Constant(0.85);
    const game::Map maze = SecretRoomGenerators::Generators()[1]->Build(BlockGrid(75, 60), coins);
    EXPECT_EQ(maze.Grid.At(11, 20).Item(), BlockItem::Elevator);
    EXPECT_FALSE(maze.Grid.At(11, 20).Top()) << "an elevator's wall";
    EXPECT_EQ(maze.Grid.At(5, 20).Item(), BlockItem::None) << "a 4 whose coin roll lost";
    EXPECT_EQ(maze.Grid.At(11, 33).Type(), BlockType::Invisible);
    EXPECT_FALSE(maze.Grid.At(11, 33).Solid());
}

TEST(SecretRoomsTest, UnpooledSlopesRunAcrossTheRoom) {
    SeededRandom random = worldtest::Constant(0.5);
    const game::Map right = SecretRoomGenerators::SlopeRight().Build(BlockGrid(75, 60), random);
    EXPECT_EQ(right.PlayerSpawnX, 0);
    EXPECT_TRUE(right.Grid.At(0, 0).Solid());
    EXPECT_EQ(right.Grid.At(1, 1).Item(), BlockItem::Coin);
    EXPECT_EQ(right.Grid.At(74, 58).Item(), BlockItem::SecretRoom);
    const game::Map left = SecretRoomGenerators::SlopeLeft().Build(BlockGrid(75, 60), random);
    EXPECT_EQ(left.PlayerSpawnX, 74);
    EXPECT_EQ(left.Grid.At(0, 58).Item(), BlockItem::SecretRoom);
}

} // namespace
