#include "game/world/ModuleGenerator.h"

#include "engine/core/Log.h"
#include "game/world/Patch.h"
#include "game/world/WorldGeneration.h"
#include "tests/game/world/WorldTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace worldtest {
inline std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.x << ", " << cell.y << ")";
}
} // namespace worldtest

namespace {

using game::BlockGrid;
using game::ModuleArea;
using game::ModuleBuildContext;
using game::ModuleConnection;
using game::ModuleGenerator;
using game::PatchDirection;
using game::SeededRandom;
using worldtest::Cell;
using worldtest::SolidCells;

class ModuleGeneratorTest : public ::testing::Test {
protected:
    ModuleBuildContext Context() { return ModuleBuildContext{&grid, &random, &random, {}, false}; }

    static std::shared_ptr<ModuleArea> Area(int xMin, int xMax, int yMin, int yMax, int entrance,
                                            bool first = false, bool last = false) {
        return std::make_shared<ModuleArea>(
            xMin, xMax, yMin, yMax,
            ModuleConnection(nullptr, entrance, entrance, yMin - 1, PatchDirection::None), first, last,
            false);
    }

    BlockGrid grid{300, 60};
    SeededRandom random = SeededRandom::Scripted({});
};

TEST_F(ModuleGeneratorTest, SlopedPathClimbsToTheLineAndEndsOneRowHigher) {
    game::SlopeRightModuleGenerator builder(Context());
    builder.buildSlopedPath(10, 18, 2, 9);
    EXPECT_EQ(
        SolidCells(grid),
        (std::vector<Cell>{{10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}, {16, 8}, {17, 8}, {18, 9}}));
    EXPECT_TRUE(grid.At(10, 2).Meta().Entrance);
    EXPECT_TRUE(grid.At(10, 2).Meta().Junction);
    EXPECT_TRUE(grid.At(18, 9).Meta().Exit);
    EXPECT_FALSE(grid.At(14, 6).Meta().Junction);
}

TEST_F(ModuleGeneratorTest, SlopedPathsWithTinySpansEndAndStayOnTheGrid) {
    struct Case {
        int fromX, toX, minY, maxY;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {5, 5, 2, 9, {{5, 2}, {5, 9}}},         // no span
        {5, 6, 2, 9, {{5, 2}, {6, 9}}},         // one column
        {5, 7, 2, 9, {{5, 2}, {6, 3}, {7, 9}}}, // two columns: infinitely steep
        {5, 7, 2, 4, {{5, 2}, {6, 3}, {7, 4}}}, // two columns and two rows: undefined slope
        {0, 0, 0, 5, {{0, 0}, {0, 5}}},         // at the grid's edge
        {299, 299, 1, 3, {{299, 1}, {299, 3}}}, {-1, 4, 2, 9, {}}, // an end off the grid: nothing
    };
    for (const Case& c : cases) {
        grid = BlockGrid(300, 60);
        game::SlopeRightModuleGenerator builder(Context());
        builder.buildSlopedPath(c.fromX, c.toX, c.minY, c.maxY);
        EXPECT_EQ(SolidCells(grid), c.cells) << c.fromX << ".." << c.toX;
    }
}

TEST_F(ModuleGeneratorTest, RowZeroLeftDoubleSlopeOfAThreeHundredColumnWorld) {
    game::SlopeLeftTwiceModuleGenerator builder(Context());
    const auto area = Area(134, 149, 2, 9, 149);
    const std::vector<ModuleConnection> exits = builder.Build(area);
    std::vector<Cell> expected = {{149, 2}, {148, 3}, {147, 4}, {146, 5},
                                  {145, 6}, {144, 7}, {143, 8}, {142, 9}};
    for (int x = 142; x <= 147; ++x) {
        expected.push_back({x, 2});
    }
    for (const Cell& cell : expected) {
        EXPECT_TRUE(grid.At(cell.x, cell.y).Solid()) << cell;
    }
    EXPECT_TRUE(grid.At(134, 9).Solid());
    EXPECT_TRUE(grid.At(134, 9).Meta().Exit);
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0].X, 133);
    EXPECT_EQ(exits[0].PrevExit, (game::GridPoint{134, 9}));
    EXPECT_EQ(exits[0].PatchDir, PatchDirection::Left);
    EXPECT_EQ(exits[1].X, 141);
    EXPECT_EQ(exits[1].PrevExit, (game::GridPoint{142, 9}));
    EXPECT_EQ(exits[1].Parent, area);
}

TEST_F(ModuleGeneratorTest, SingleSlopesAreAdmittedForSlopesFromSevenTenthsToOne) {
    for (int span = 5; span <= 12; ++span) {
        const bool admitted = span >= 7 && span <= 10;
        game::SlopeRightModuleGenerator right(Context());
        EXPECT_EQ(right.CanBuild(*Area(50, 50 + span, 10, 17, 50)), admitted) << span;
        game::SlopeLeftModuleGenerator left(Context());
        EXPECT_EQ(left.CanBuild(*Area(50 - span, 50, 10, 17, 50)), admitted) << span;
    }
}

TEST_F(ModuleGeneratorTest, SingleSlopeAfterASinglePathParentBuildsItsEntranceBridgeAtGeneration) {
    const auto parent = Area(40, 60, 2, 9, 40);
    parent->Generator = std::make_shared<game::ZigZagModuleGenerator>(Context());
    for (const bool singleParent : {true, false}) {
        grid = BlockGrid(300, 60);
        if (!singleParent) {
            parent->Generator = std::make_shared<game::SlopeLeftAndRightModuleGenerator>(Context());
        }
        const auto area = std::make_shared<ModuleArea>(
            50, 58, 10, 17, ModuleConnection(parent, 50, 49, 9, PatchDirection::Right), false, false, false);
        game::SlopeRightModuleGenerator builder(Context());
        builder.Build(area);
        ASSERT_EQ(area->Patches.size(), 1u);
        const auto& patch = area->Patches.front();
        EXPECT_EQ(patch->Type(), game::PatchType::SingleSlope);
        EXPECT_EQ(patch->Direction(), PatchDirection::Left);
        EXPECT_EQ(patch->BuildTime(), singleParent ? game::PatchBuildTime::BuildDuringGeneration
                                                   : game::PatchBuildTime::BuildDuringRuntime);
        EXPECT_FLOAT_EQ(patch->Chance(), singleParent ? 1.0f : 0.3f);
        EXPECT_EQ(grid.At(50, 10).Meta().Patch, patch);
    }
}

TEST_F(ModuleGeneratorTest, ZigZagGoesLeftFirstUnlessItsEntranceIsTheLeftBound) {
    for (const int entrance : {40, 46, 52}) {
        grid = BlockGrid(300, 60);
        game::ZigZagModuleGenerator builder(Context());
        const auto area = Area(40, 52, 10, 17, entrance);
        const std::vector<ModuleConnection> exits = builder.Build(area);
        ASSERT_FALSE(builder.ZigZagPoints.empty());
        EXPECT_EQ(builder.ZigZagPoints.front().x < entrance, entrance != 40) << entrance;
        ASSERT_EQ(exits.size(), 1u);
        const game::GridPoint last = builder.ZigZagPoints.back();
        EXPECT_EQ(last.y, 17);
        EXPECT_EQ(exits[0].X, last.x + 1);
        for (std::size_t i = 0; i + 1 < builder.ZigZagPoints.size(); ++i) {
            const game::GridPoint turn = builder.ZigZagPoints[i];
            EXPECT_TRUE(grid.At(turn.x, turn.y).Meta().ZigZag);
            EXPECT_NE(turn.y, 16) << "a turn one row below the top is pulled down";
        }
    }
}

TEST_F(ModuleGeneratorTest, ZigZagInAnAreaWithoutWidthEnds) {
    game::ZigZagModuleGenerator builder(Context());
    const std::vector<ModuleConnection> exits = builder.Build(Area(40, 40, 10, 17, 40));
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(ModuleGeneratorTest, LongLedgeIsCutToFiveCellsWithTheItemOnOneOfTheTwoFarthest) {
    for (const double draw : {0.2, 0.8}) {
        grid = BlockGrid(300, 60);
        random = worldtest::Constant(draw);
        game::SlopeRightModuleGenerator builder(Context());
        builder.buildSimpleBonusPath(20, 30, 30, ModuleGenerator::BonusItem::SecretRoom);
        const int itemX = draw < 0.5 ? 23 : 24;
        for (int x = 20; x <= 24; ++x) {
            EXPECT_TRUE(grid.At(x, 30).Meta().Bonus) << x;
        }
        EXPECT_FALSE(grid.At(25, 30).Solid());
        EXPECT_EQ(grid.At(itemX, 30).Item(), game::BlockItem::SecretRoom) << draw;
        EXPECT_FALSE(grid.At(itemX, 31).Solid()) << "the door's column has no stack";
    }
}

TEST_F(ModuleGeneratorTest, ThreeCellLedgePutsItsItemOnTheFarEndWithoutADraw) {
    random = worldtest::Constant(0.9);
    game::SlopeLeftModuleGenerator builder(Context());
    builder.buildSimpleBonusPath(40, 38, 20, ModuleGenerator::BonusItem::SecretRoomDoor);
    EXPECT_EQ(grid.At(38, 20).Item(), game::BlockItem::SecretRoomDoor);
    // No item draw: two columns draw a stack height of 3 (one draw), three layer rolls and a coin roll; the
    // door's column draws only its height.
    EXPECT_EQ(random.Draws(), 2u * 5u + 1u);
}

TEST_F(ModuleGeneratorTest, ElevatorLedgeKeepsItsElevatorOnTheFarEndAndItsNeighbourFlat) {
    random = worldtest::Constant(0.9);
    game::SlopeRightModuleGenerator builder(Context());
    builder.buildSimpleBonusPath(20, 24, 30, ModuleGenerator::BonusItem::Elevator);
    EXPECT_EQ(grid.At(24, 30).Item(), game::BlockItem::Elevator);
    EXPECT_FALSE(grid.At(24, 31).Solid());
    EXPECT_FALSE(grid.At(23, 31).Solid()) << "the elevator's neighbour stays flat";
    EXPECT_TRUE(grid.At(22, 31).Solid());
}

TEST_F(ModuleGeneratorTest, CrateUnderABlockMovesRightAndIsLostAtTheLedgeEnd) {
    random = worldtest::Constant(0.9);
    game::SlopeRightModuleGenerator builder(Context());
    grid.At(24, 32).SetSolidLayers(1); // two cells above the item column, the ledge's last
    builder.buildSimpleBonusPath(20, 24, 30, ModuleGenerator::BonusItem::Crate);
    for (int x = 20; x <= 25; ++x) {
        for (int y = 31; y <= 34; ++y) {
            EXPECT_NE(grid.At(x, y).Type(), game::BlockType::Crate) << x << "," << y;
        }
    }
}

TEST_F(ModuleGeneratorTest, DoubleSlopeBonusLedgeStartsPastItsSecondSlope) {
    random = worldtest::Constant(0.9);
    game::SlopeRightTwiceModuleGenerator builder(Context());
    auto area = Area(100, 120, 30, 37, 100);
    builder.BuildBonusArea(*area, ModuleGenerator::BonusItem::Crate);
    EXPECT_TRUE(grid.At(106, 31).Meta().Junction);
    EXPECT_FALSE(grid.At(108, 31).Meta().Junction);
    for (int x = 109; x <= 113; ++x) {
        EXPECT_TRUE(grid.At(x, 30).Meta().Bonus) << x;
    }
    EXPECT_FALSE(grid.At(114, 30).Meta().Bonus);
    EXPECT_TRUE(area->HasBonusPath);
}

TEST(ModuleChoiceTest, CandidateWalkTakesTheFirstWeightThatReachesTheDraw) {
    const std::vector<int> weights = {5, 50, 30};
    const std::vector<std::pair<int, std::size_t>> cases = {{0, 0},  {5, 0},  {6, 1},
                                                            {55, 1}, {56, 2}, {84, 2}};
    for (const auto& [r, chosen] : cases) {
        EXPECT_EQ(game::WorldGeneration::PickByWeight(weights, r), chosen) << r;
    }
    EXPECT_EQ(game::WorldGeneration::PickByWeight({1}, 0), 0u);
}

TEST(ModuleChoiceTest, EdgeColumnWithNoBuilderIsADeadEndOnlyWhenAllowed) {
    for (const bool allowDeadEnd : {false, true}) {
        SeededRandom random = SeededRandom::Scripted({0.5});
        game::GenerationContext context;
        context.Random = &random;
        game::WorldGeneration generation(context);
        generation.UseGrid(BlockGrid(300, 60));
        // No width: every slope is infinitely steep.
        const auto area = std::make_shared<ModuleArea>(
            60, 60, 10, 17, ModuleConnection(nullptr, 60, 60, 9, PatchDirection::Right), true, false, false);
        const auto exits = generation.findAndApplyModule(area, 1, 0, 3, 10, allowDeadEnd, true);
        EXPECT_TRUE(exits.empty());
        EXPECT_EQ(random.Draws(), allowDeadEnd ? 1u : 0u);
        ASSERT_EQ(area->Generator != nullptr, allowDeadEnd);
        if (allowDeadEnd) {
            EXPECT_EQ(area->Generator->Name(), "EmptyModuleGeneration");
        }
    }
}

TEST(ModuleChoiceTest, LastColumnOfRowOneOffersOnlyTheTwoWaySlopeAndElseForcesARightSlope) {
    engine::ScopedLogCapture capture;
    SeededRandom random = SeededRandom::Scripted({0.3});
    game::GenerationContext context;
    context.Random = &random;
    context.Debug.LogWorldGenDetails = true;
    game::WorldGeneration generation(context);
    generation.UseGrid(BlockGrid(300, 60));
    const ModuleConnection entrance(nullptr, 60, 60, 9, PatchDirection::Right);
    const ModuleArea wide(52, 68, 10, 17, entrance, false, true, false);
    EXPECT_EQ(generation.chooseLastColumnGenerator(wide, 1)->Name(), "SlopeLeftAndRightModuleGenerator");
    EXPECT_EQ(random.Draws(), 1u);
    const ModuleArea narrow(60, 60, 10, 17, entrance, false, true, false);
    EXPECT_EQ(generation.chooseLastColumnGenerator(narrow, 1)->Name(), "SlopeRightModuleGenerator");
    EXPECT_EQ(random.Draws(), 1u);
    EXPECT_TRUE(capture.Contains("chooseLastColumnGen: forcing SlopeRight"));
}

} // namespace
