#include "game/world/WorldGeneration.h"

#include "engine/core/Log.h"
#include "game/world/Patch.h"
#include "tests/game/world/WorldTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using game::BlockGrid;
using game::BlockItem;
using game::BlockType;
using game::SeededRandom;
using game::WorldGeneration;
using worldtest::Generate;
using worldtest::InWorld;
using worldtest::Signature;

constexpr int SeedsPerWorld = 40;

TEST(WorldGenerationTest, SameSeedAndContextGiveTheSameMapCellForCell) {
    for (const int world : {1, 3, 5}) {
        const auto first = Generate(1234, InWorld(world));
        Generate(99, InWorld(2));
        Generate(7, InWorld(5, game::Environment::Desert));
        const auto again = Generate(1234, InWorld(world));
        EXPECT_EQ(Signature(first.home.Grid), Signature(again.home.Grid)) << world;
        EXPECT_EQ(first.portalY, again.portalY);
        EXPECT_EQ(first.draws, again.draws);
        ASSERT_EQ(first.rooms.size(), again.rooms.size());
        for (std::size_t i = 0; i < first.rooms.size(); ++i) {
            EXPECT_EQ(Signature(first.rooms[i].Grid), Signature(again.rooms[i].Grid)) << i;
        }
    }
}

TEST(WorldGenerationTest, FirstWorldOfAProcessIsLaidOutLikeAnyOther) {
    const auto later = Generate(4242, InWorld(1));
    // With no image pattern yet, as in the first generation of a process, the pattern is drawn now; it must
    // not come from the generator the world is built from.
    const std::vector<int> pattern = game::BlockData::ImagePattern();
    game::BlockData::SetImagePattern({});
    const auto first = Generate(4242, InWorld(1));
    EXPECT_FALSE(game::BlockData::ImagePattern().empty());
    game::BlockData::SetImagePattern(pattern);
    EXPECT_EQ(first.draws, later.draws);
    EXPECT_EQ(Signature(first.home.Grid), Signature(later.home.Grid));
}

TEST(WorldGenerationTest, DifferentSeedsGiveDifferentMaps) {
    EXPECT_NE(Signature(Generate(1).home.Grid), Signature(Generate(2).home.Grid));
}

TEST(WorldGenerationTest, RowZeroDrawsItsBoundsThenTheNextRowHeight) {
    // Row 0: the first entrance draws its left room and its module's left bound, the second its left and
    // right rooms (its module bounds need no draw); then the height of row 1 is drawn.
    SeededRandom random = SeededRandom::Scripted({0.0, 0.5, 0.0, 0.99, 0.5});
    game::GenerationContext context;
    context.Random = &random;
    WorldGeneration generation(context);
    game::Map home;
    EXPECT_THROW(generation.GenerateHomeMap(home), std::logic_error);
    EXPECT_EQ(random.Draws(), 6u) << "the sixth draw is the first of row 1";
}

TEST(WorldGenerationTest, MapWithoutAPortalSaysSoAndStillMovesThePortalRow) {
    engine::ScopedLogCapture capture;
    WorldGeneration::SetPortalY(77);
    SeededRandom random(5);
    game::GenerationContext context;
    context.Random = &random;
    WorldGeneration generation(context);
    game::Map home;
    // Four columns leave no room for any module: both first entrances are dead ends and row 0 is the last.
    generation.GenerateHomeMapOn(BlockGrid(4, 12), home);
    EXPECT_EQ(WorldGeneration::PortalY(), 9);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no portal"));
}

class WorldInvariantsTest : public ::testing::TestWithParam<int> {};

TEST_P(WorldInvariantsTest, SizeRowZeroAndPortals) {
    const int world = GetParam();
    const int width = 300 + 5 * (std::min(world, 5) - 1);
    const int height = 60 + 10 * (std::min(world, 5) - 1);
    for (int seed = 1; seed <= SeedsPerWorld; ++seed) {
        const auto generated = Generate(seed * 7919 + world, InWorld(world));
        const BlockGrid& grid = generated.home.Grid;
        ASSERT_EQ(grid.Width(), width);
        ASSERT_EQ(grid.Height(), height);
        const int mid = width / 2;
        EXPECT_EQ(generated.home.PlayerSpawnX, mid);
        EXPECT_EQ(generated.home.PlayerSpawnY, 1);
        EXPECT_TRUE(grid.At(mid, 1).Solid());
        EXPECT_TRUE(grid.At(mid, 1).Top());

        // The two double slopes of row 0: entrances beside the spawn, each 16 columns wide, floor 2, top 9.
        for (const int side : {-1, 1}) {
            const int e = mid + side;
            for (int k = 0; k <= 6; ++k) {
                EXPECT_TRUE(grid.At(e + side * k, 2 + k).Solid()) << seed << " first slope " << k;
            }
            EXPECT_TRUE(grid.At(e + side * 7, 9).Solid()) << seed;
            for (int x = e + side * 2; x != e + side * 8; x += side) {
                EXPECT_TRUE(grid.At(x, 2).Solid()) << seed << " floor " << x;
            }
            EXPECT_TRUE(grid.At(e + side * 15, 9).Solid()) << seed << " second slope's exit";
            EXPECT_TRUE(grid.At(e + side * 15, 9).Meta().Exit);
        }
        for (const int x : {mid - 1, mid + 1, mid - 8, mid + 8}) {
            EXPECT_FALSE(grid.At(x, 2).Meta().Junction) << seed << " " << x;
        }

        // Portals: at least one, all on the portal row, which lies 2 to 9 rows below the top.
        const int portalY = generated.portalY;
        EXPECT_GE(portalY, height - 9);
        EXPECT_LE(portalY, height - 2);
        int portals = 0;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (grid.At(x, y).Item() == BlockItem::Portal) {
                    ++portals;
                    EXPECT_EQ(y, portalY) << seed;
                    EXPECT_TRUE(grid.At(x, y).Solid());
                }
            }
        }
        EXPECT_GT(portals, 0) << seed;
    }
}

TEST_P(WorldInvariantsTest, ModuleAreasStayInsideTheGridAndKeepTheirOrder) {
    const int world = GetParam();
    for (int seed = 1; seed <= SeedsPerWorld; ++seed) {
        const auto generated = Generate(seed * 104729 + world, InWorld(world));
        const BlockGrid& grid = generated.home.Grid;
        const game::ModuleAreaTable& areas = generated.home.ModuleAreas;
        ASSERT_FALSE(areas.Empty());
        for (int row = 0; row < areas.Rows(); ++row) {
            int previousMax = -1;
            for (int column = 0; column < areas.Columns(); ++column) {
                const auto& area = areas.At(row, column);
                if (!area) {
                    continue;
                }
                EXPECT_GE(area->XMin, 0) << seed << " row " << row;
                EXPECT_LT(area->XMax, grid.Width()) << seed << " row " << row;
                EXPECT_LT(area->YMax, grid.Height()) << seed << " row " << row;
                EXPECT_LE(area->XMin, area->XMax);
                if (!area->IsDeadEnd) {
                    EXPECT_GE(area->XMin, previousMax) << seed << " row " << row << " column " << column;
                    previousMax = area->XMax;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldInvariantsTest, ::testing::Values(1, 2, 3, 4, 5));

} // namespace

namespace {

TEST(DeadEndTest, DeadEndsAreLoggedOnlyWithTheSwitchAndKeepTheirBridge) {
    std::map<std::string, int> kinds;
    for (int seed = 1; seed <= 60; ++seed) {
        engine::ScopedLogCapture capture;
        game::GenerationContext context = worldtest::InWorld(1 + seed % 5);
        context.Debug.LogDeadEnds = seed % 2 == 0;
        const auto generated = worldtest::Generate(seed, context);
        for (const char* kind :
             {"SAFE DEADEND", "DEAD END CASE 1", "DEAD END CASE 2", "REDACTING DEAD END"}) {
            const bool logged = capture.Contains(kind);
            EXPECT_TRUE(!logged || context.Debug.LogDeadEnds) << kind;
            kinds[kind] += logged ? 1 : 0;
        }
        const game::BlockGrid& grid = generated.home.Grid;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                const game::BlockMetaData& flags = grid.At(x, y).Meta();
                if (flags.DeadEnd && flags.Patch) {
                    EXPECT_EQ(flags.Patch->Type(), game::PatchType::DeadEnd);
                    EXPECT_EQ(flags.Patch->BuildTime(), game::PatchBuildTime::BuildDuringGeneration);
                }
            }
        }
    }
    // An entrance whose chosen builder gives no exit (case 2) needs an edge where even the two-way slope
    // cannot build, which the room bounds of an edge never allow; the other three kinds are common.
    for (const char* kind : {"SAFE DEADEND", "DEAD END CASE 1", "REDACTING DEAD END"}) {
        EXPECT_GT(kinds[kind], 0) << kind << " never happened";
    }
}

TEST(BonusAreaTest, TwoWaySlopeLooksBelowItsEntranceWithoutLeavingTheGrid) {
    BlockGrid grid(10, 20);
    SeededRandom random = SeededRandom::Scripted({});
    game::SlopeLeftAndRightModuleGenerator builder(
        game::ModuleBuildContext{&grid, &random, &random, {}, false});
    const game::ModuleArea atEdge(0, 8, 5, 12,
                                  game::ModuleConnection(nullptr, 1, 1, 4, game::PatchDirection::None), true,
                                  false, false);
    EXPECT_TRUE(builder.CanBuildBonusArea(atEdge));
    EXPECT_EQ(builder.bonusPathDirection, game::MoveDirection::Left);
    grid.At(0, 4).SetSolidLayers(1);
    EXPECT_TRUE(builder.CanBuildBonusArea(atEdge));
    EXPECT_EQ(builder.bonusPathDirection, game::MoveDirection::Right);
}

} // namespace
