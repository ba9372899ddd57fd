#include "game/world/TutorialWorld.h"

#include "game/world/WorldGeneration.h"
#include "tests/game/world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::BlockItem;
using game::SeededRandom;

game::Map Tutorial(std::int64_t seed) {
    SeededRandom shared(seed);
    SeededRandom own(seed + 1);
    game::GenerationContext context;
    context.Random = &shared;
    context.TutorialFinished = false;
    game::TutorialWorld tutorial(context, own);
    game::Map map;
    tutorial.Generate(map);
    return map;
}

TEST(TutorialWorldTest, FixedPathsPortalsAndSpawn) {
    const game::Map map = Tutorial(1);
    const game::BlockGrid& grid = map.Grid;
    ASSERT_EQ(grid.Width(), 88);
    ASSERT_EQ(grid.Height(), 48);
    EXPECT_EQ(map.PlayerSpawnX, 44);
    EXPECT_EQ(map.PlayerSpawnY, 0);
    EXPECT_TRUE(grid.At(44, 0).Solid());
    EXPECT_TRUE(grid.At(44, 0).Top());
    EXPECT_EQ(game::WorldGeneration::PortalY(), 20);
    // Row 0's two slopes from the spawn.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(grid.At(44 - k, k).Solid()) << k;
        EXPECT_TRUE(grid.At(44 + k, k).Solid()) << k;
    }
    EXPECT_TRUE(grid.At(37, 7).Meta().Exit);
    EXPECT_TRUE(grid.At(51, 7).Meta().Exit);
    // One portal per exit of the last module row, on row 20.
    std::vector<int> portals;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            if (grid.At(x, y).Item() == BlockItem::Portal) {
                EXPECT_EQ(y, 20);
                EXPECT_TRUE(grid.At(x, y).Solid());
                EXPECT_TRUE(grid.At(x, y).Top());
                portals.push_back(x);
            }
        }
    }
    EXPECT_EQ(portals, (std::vector<int>{37, 41, 47, 51}));
    EXPECT_EQ(map.ModuleAreas.All().size(), 7u);
}

TEST(TutorialWorldTest, PathsBesideTheSpawnCarryFourBlocksOfForcedFluff) {
    for (const int seed : {1, 2, 3}) {
        const game::Map map = Tutorial(seed);
        for (const int x : {43, 45}) {
            for (int y = 2; y <= 5; ++y) {
                EXPECT_TRUE(map.Grid.At(x, y).Meta().Fluff) << x << "," << y;
            }
            EXPECT_TRUE(map.Grid.At(x, 5).Top());
            EXPECT_EQ(map.Grid.At(x, 5).SolidLayers(), 1);
        }
    }
}

TEST(TutorialWorldTest, FluffGrowsOnlyFromItsRowsAndStaysUnderThePortals) {
    for (int seed = 1; seed <= 10; ++seed) {
        const game::Map map = Tutorial(seed);
        const game::BlockGrid& grid = map.Grid;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 1; y < grid.Height(); ++y) {
                const bool fluff = grid.At(x, y).Meta().Fluff;
                if (!fluff || grid.At(x, y - 1).Meta().Fluff) {
                    continue;
                }
                // The lowest block of a fluff column stands on its base, which lies on a row fluff is tried
                // from.
                const int base = y - 1;
                EXPECT_TRUE((base >= 1 && base <= 6) || (base >= 10 && base <= 13)) << x << "," << y;
                EXPECT_LE(y, 21);
            }
        }
    }
}

TEST(TutorialWorldTest, PathsAreTheSameEveryTimeAndOnlyFluffVaries) {
    const game::Map first = Tutorial(5);
    const game::Map second = Tutorial(6);
    for (const auto& area : first.ModuleAreas.All()) {
        for (int x = area->XMin; x <= area->XMax; ++x) {
            for (int y = area->YMin; y <= area->YMax; ++y) {
                if (!first.Grid.At(x, y).Meta().Fluff && !second.Grid.At(x, y).Meta().Fluff) {
                    EXPECT_EQ(first.Grid.At(x, y).Solid(), second.Grid.At(x, y).Solid()) << x << "," << y;
                }
            }
        }
    }
}

} // namespace
