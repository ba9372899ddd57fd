#include "game/world/World.h"

#include "engine/core/Log.h"
#include "game/framework/QDebugManager.h"
#include "game/progression/PlayerManager.h"
#include "game/world/Patch.h"
#include "tests/game/world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::BlockData;
using game::BlockGrid;
using game::BlockItem;
using game::BlockType;
using game::Map;
using game::World;

// A small world of one home map and one room, cells set by the test.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() : world(nullptr, Map(BlockGrid(20, 30), 5, 1), RoomsOfOne()) {}

    static std::vector<Map> RoomsOfOne() {
        std::vector<Map> rooms;
        rooms.emplace_back(BlockGrid(75, 60), 9, 5);
        return rooms;
    }

    BlockData& Cell(int x, int y) { return *world.GetBlockData(x, y); }
    void Solid(int x, int y, int layers = 1) { Cell(x, y).SetSolidLayers(layers); }

    engine::ScopedLogCapture log;
    World world;
};

TEST_F(WorldTest, IsTheInstanceUntilItGoes) {
    EXPECT_EQ(World::Instance(), &world);
    {
        World other(nullptr, Map(BlockGrid(4, 4), 0, 0), {});
        EXPECT_EQ(World::Instance(), &other);
    }
    EXPECT_EQ(World::Instance(), nullptr);
    EXPECT_EQ(world.HomeMapPlayerX(), 5);
    EXPECT_EQ(world.HomeMapPlayerY(), 1);
}

TEST_F(WorldTest, OffGridCellsReadAsOpenAir) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 3}, {20, 3}, {4, 30}, {4, -1}}) {
        const game::Block block = world.GetBlock(x, y);
        EXPECT_FALSE(block.Solid());
        EXPECT_TRUE(block.Breakable());
        EXPECT_FALSE(block.OutOfBounds());
        EXPECT_EQ(block.Item(), BlockItem::None);
        EXPECT_EQ(block.X(), x);
        ASSERT_NE(block.MetaData(), nullptr);
        EXPECT_EQ(world.GetBlockData(x, y), nullptr);
        EXPECT_FALSE(world.HasBlock(x, y));
        world.SetBlock(x, y, BlockData());
        world.BreakBlockLayer(x, y);
        world.CollectCoin(x, y);
        EXPECT_TRUE(world.DestroyBlock(x, y).empty());
    }
}

TEST_F(WorldTest, SetBlockFillsOnlyEmptyCellsAndTakesTheTopperBelow) {
    Solid(3, 4);
    Cell(3, 4).SetTop(true);
    BlockData arriving;
    arriving.SetSolidLayers(2);
    arriving.SetType(BlockType::Mine);
    world.SetBlock(3, 5, arriving);
    EXPECT_EQ(Cell(3, 5).Type(), BlockType::Mine);
    EXPECT_EQ(Cell(3, 5).SolidLayers(), 2);
    EXPECT_FALSE(Cell(3, 4).Top());
    // A second block sent to the same cell is dropped.
    BlockData second;
    second.SetSolidLayers(1);
    second.SetType(BlockType::Crate);
    world.SetBlock(3, 5, second);
    EXPECT_EQ(Cell(3, 5).Type(), BlockType::Mine);
}

TEST_F(WorldTest, HasBlockCountsPassableOnOffHazards) {
    Cell(2, 2).SetType(BlockType::Phase);
    Cell(2, 3).SetType(BlockType::BrittleBlock);
    Cell(2, 4).SetType(BlockType::Mine);
    EXPECT_TRUE(world.HasBlock(2, 2));
    EXPECT_TRUE(world.HasBlock(2, 3));
    EXPECT_FALSE(world.HasBlock(2, 4));
    Solid(2, 4);
    EXPECT_TRUE(world.HasBlock(2, 4));
}

TEST_F(WorldTest, PunchesTakeALayerEachAndTheLastDestroysTheBlock) {
    int breaks = 0;
    const int owner = 0;
    game::PlayerManager::OnBlockBreak.AddCallback(&owner, [&breaks] { ++breaks; });
    Solid(6, 3, 3);
    world.BreakBlockLayer(6, 3);
    EXPECT_EQ(Cell(6, 3).SolidLayers(), 2);
    world.BreakBlockLayer(6, 3);
    EXPECT_EQ(Cell(6, 3).SolidLayers(), 1);
    EXPECT_EQ(breaks, 0);
    world.BreakBlockLayer(6, 3);
    EXPECT_FALSE(Cell(6, 3).Solid());
    EXPECT_EQ(breaks, 1);
    world.BreakBlockLayer(6, 3);
    EXPECT_EQ(breaks, 1) << "an empty cell takes no punch";
    game::PlayerManager::OnBlockBreak.RemoveAll(&owner);
}

TEST_F(WorldTest, CollapseDropsTheStackAndTheAirAboveItWithGrowingDelays) {
    Solid(8, 2);
    Solid(8, 3, 2);
    Solid(8, 4, 3);
    Solid(8, 5);
    Cell(8, 5).SetCoin();
    Cell(8, 6).EditMeta().Fluff = true; // the air above the stack
    const auto patch = std::make_shared<game::Patch>(game::PatchBuildTime::BuildDuringRuntime,
                                                     game::PatchType::ZigZagInflection, 8, 2, 0.6f,
                                                     game::PatchDirection::Left, 0.0f);
    Cell(8, 2).EditMeta().Patch = patch;
    const game::Block snapshotOfMiddle = world.GetBlock(8, 4);

    const std::vector<World::ColumnMove> moves = world.DestroyBlock(8, 2);
    ASSERT_EQ(moves.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(moves[static_cast<std::size_t>(k)].fromY, 3 + k);
        EXPECT_EQ(moves[static_cast<std::size_t>(k)].toY, 2 + k);
        EXPECT_EQ(moves[static_cast<std::size_t>(k)].delaySteps, k);
    }
    EXPECT_EQ(Cell(8, 2).SolidLayers(), 2);
    EXPECT_EQ(Cell(8, 3).SolidLayers(), 3);
    EXPECT_EQ(Cell(8, 4).SolidLayers(), 1);
    EXPECT_EQ(Cell(8, 4).Item(), BlockItem::Coin) << "the coin comes down with its block";
    EXPECT_FALSE(Cell(8, 5).Solid());
    EXPECT_TRUE(Cell(8, 5).Meta().Fluff) << "the air above the stack came down too";
    EXPECT_FALSE(Cell(8, 6).Meta().Fluff) << "and left a fresh record";
    EXPECT_EQ(Cell(8, 2).Meta().Patch, patch) << "the bridge planned from the cell survives";
    EXPECT_EQ(snapshotOfMiddle.MetaData(), Cell(8, 3).MetaData()) << "records move whole, flags and all";
}

TEST_F(WorldTest, DestroyingTheTopOfAColumnMovesOnlyTheAirAbove) {
    Solid(9, 7);
    const auto moves = world.DestroyBlock(9, 7);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].fromY, 8);
    EXPECT_FALSE(Cell(9, 7).Solid());
}

TEST_F(WorldTest, BlockOnTheTopRowBecomesAFreshEmptyCell) {
    Solid(4, 29);
    Cell(4, 29).SetCoin();
    EXPECT_TRUE(world.DestroyBlock(4, 29).empty());
    EXPECT_FALSE(Cell(4, 29).Solid());
    EXPECT_EQ(Cell(4, 29).Item(), BlockItem::None);
    EXPECT_FALSE(Cell(4, 29).OutOfBounds());
}

TEST_F(WorldTest, TurretsAlsoCountAsTurretBreaks) {
    int turrets = 0;
    const int owner = 0;
    game::PlayerManager::OnTurretBreak.AddCallback(&owner, [&turrets] { ++turrets; });
    for (const BlockType type :
         {BlockType::Block, BlockType::FourWayTurret, BlockType::SpinnerTurret, BlockType::Mine}) {
        Solid(1, 10);
        Cell(1, 10).SetType(type);
        world.DestroyBlock(1, 10);
    }
    EXPECT_EQ(turrets, 2);
    game::PlayerManager::OnTurretBreak.RemoveAll(&owner);
}

TEST_F(WorldTest, CoinsAndKeysAreTakenOnceAndOnlyFromTheirOwnItems) {
    Solid(3, 3);
    Cell(3, 3).SetCoin();
    world.CollectKey(3, 3);
    EXPECT_EQ(Cell(3, 3).Item(), BlockItem::Coin) << "a coin is no key";
    world.CollectCoin(3, 3);
    EXPECT_EQ(Cell(3, 3).Item(), BlockItem::None);
    world.CollectCoin(3, 3);
    for (const BlockItem other : {BlockItem::Elevator, BlockItem::Portal, BlockItem::SecretRoomDoor}) {
        Cell(3, 3).SetItem(other);
        world.CollectKey(3, 3);
        world.CollectCoin(3, 3);
        EXPECT_EQ(Cell(3, 3).Item(), other);
    }
    Cell(3, 3).SetSecretRoom();
    world.CollectKey(3, 3);
    EXPECT_EQ(Cell(3, 3).Item(), BlockItem::None);
}

TEST_F(WorldTest, GroundEnemySpawnSearchesItsWindowBottomRowFirst) {
    // Player at column 2: the window starts at column 0, rows 11 to 22 above row 2.
    Solid(7, 14);
    Solid(1, 15);
    int x = 0;
    int y = 0;
    world.FindGroundEnemySpawn(2, 2, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 14);
    Solid(7, 15); // no air above (7, 14) now; row 15 is searched left to right
    world.FindGroundEnemySpawn(2, 2, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 15);
}

TEST_F(WorldTest, GroundEnemySpawnAnswersMinusOneOutsideItsWindow) {
    Solid(10, 12); // column 10 is beyond the window of a player at column 0
    Solid(3, 10);  // row 10 is below it
    Solid(3, 23);  // and row 23 above it
    int x = 0;
    int y = 0;
    world.FindGroundEnemySpawn(0, 2, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    game::DebugSwitches switches;
    switches.EnemiesEverytime = true;
    const game::QDebugManager debug(switches);
    Solid(3, 6);
    world.FindGroundEnemySpawn(0, 2, x, y);
    EXPECT_EQ(x, 3) << "closer above the player with the switch";
    EXPECT_EQ(y, 6);
}

TEST_F(WorldTest, CurrentMapFollowsTheIndexAndFallsBackToTheHomeMap) {
    EXPECT_FALSE(world.IsCurrentMapASecretRoom());
    EXPECT_EQ(world.CurrentMapWidth(), 20);
    world.SetCurrentMapIndex(0);
    EXPECT_TRUE(world.IsCurrentMapASecretRoom());
    EXPECT_EQ(world.CurrentMapWidth(), 75);
    EXPECT_FALSE(world.GetBlock(30, 50).OutOfBounds());
    world.SetCurrentMapIndex(3);
    EXPECT_EQ(world.CurrentMapWidth(), 20);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "how is current map index out of bounds: 3"));
}

TEST_F(WorldTest, StepsRecordTheHomeCellAndRowOnlyOnTheHomeMap) {
    game::PlayerManager::ResetRunData();
    world.MovePlayer(7, 12);
    EXPECT_EQ(world.HomeMapPlayerX(), 7);
    EXPECT_EQ(world.HomeMapPlayerY(), 12);
    const std::uint32_t height = game::PlayerManager::TotalHeight();
    EXPECT_GT(height, 0u);

    world.SetCurrentMapIndex(0);
    world.MovePlayer(40, 50);
    EXPECT_EQ(world.HomeMapPlayerX(), 7);
    EXPECT_EQ(world.HomeMapPlayerY(), 12);
    EXPECT_EQ(game::PlayerManager::TotalHeight(), height);
    game::PlayerManager::ResetRunData();
}

TEST_F(WorldTest, SnapshotsListTheCurrentMapColumnByColumn) {
    const std::vector<game::Block> blocks = world.Blocks();
    ASSERT_EQ(blocks.size(), 20u * 30u);
    EXPECT_EQ(blocks[1].X(), 0);
    EXPECT_EQ(blocks[1].Y(), 1);
    EXPECT_EQ(blocks[30].X(), 1);
    EXPECT_TRUE(world.ModuleAreas().empty());
}

TEST(WorldPositionTest, CellsAreOneHundredNinetyTwoUnitsAndPointsTruncateTowardZero) {
    const engine::Vector3 position = World::WorldPosition(3, 5);
    EXPECT_FLOAT_EQ(position.x, 576.0f);
    EXPECT_FLOAT_EQ(position.y, 960.0f);
    EXPECT_EQ(World::WorldPosition(2), 384);
    EXPECT_EQ(World::BlockPosition({383.0f, 192.0f, 0.0f}), (game::GridPoint{1, 1}));
    EXPECT_EQ(World::BlockPosition({-100.0f, 191.9f, 0.0f}), (game::GridPoint{0, 0}));
}

TEST(WorldConstructionTest, GeneratesTheHomeMapAndRoomsOrTheTutorialAndMakesThePlayer) {
    int made = 0;
    World::MakePlayer = [&made](World&, int x, int y, game::PlayableCharacter) {
        ++made;
        EXPECT_EQ(x, y == 1 ? 150 : 44);
    };
    game::SeededRandom random(77);
    game::GenerationContext context = worldtest::InWorld(1);
    context.Random = &random;
    {
        World generated(nullptr, context);
        EXPECT_EQ(generated.HomeMap().Grid.Width(), 300);
        EXPECT_EQ(generated.SecretRoomMaps().size(), 10u);
    }
    context.TutorialFinished = false;
    game::SeededRandom own(3);
    {
        World tutorial(nullptr, context, &own);
        EXPECT_EQ(tutorial.HomeMap().Grid.Width(), 88);
        EXPECT_TRUE(tutorial.SecretRoomMaps().empty());
        EXPECT_EQ(tutorial.HomeMapPlayerY(), 0);
    }
    World::MakePlayer = nullptr;
    EXPECT_EQ(made, 2);
    EXPECT_EQ(World::PlayerTemplatePath(game::PlayableCharacter::Vorn), "PCs/Vorn");
}

// A run started with a seed: every cell and every coin of the home map comes out the same on each build,
// in the first run's map as in a world's, and the shared generator is left at the same draw.
TEST(WorldConstructionTest, ASeededRunBuildsTheSameCellsAndCoinsEveryTime) {
    struct Built {
        std::vector<std::uint32_t> cells;
        std::vector<worldtest::Cell> coins;
        std::uint64_t sharedDraws = 0;
    };
    const auto build = [](bool tutorialFinished) {
        game::GenerationContext context = worldtest::InWorld(1);
        context.TutorialFinished = tutorialFinished;
        context.Debug.WorldGenSeed = 7;
        game::SeededRandom shared(context.Debug.WorldGenSeed);
        context.Random = &shared;
        const World world(nullptr, context);
        const BlockGrid& grid = world.HomeMap().Grid;
        Built built{worldtest::Signature(grid), {}, shared.Draws()};
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                if (grid.At(x, y).Item() == BlockItem::Coin) {
                    built.coins.push_back({x, y});
                }
            }
        }
        return built;
    };
    for (const auto& [name, tutorialFinished] : {std::pair{"world", true}, std::pair{"first run", false}}) {
        SCOPED_TRACE(name);
        const Built first = build(tutorialFinished);
        const Built second = build(tutorialFinished);
        ASSERT_FALSE(first.coins.empty());
        EXPECT_EQ(first.coins, second.coins);
        EXPECT_EQ(first.cells, second.cells);
        EXPECT_EQ(first.sharedDraws, second.sharedDraws);
    }
}

} // namespace
