#include "game/framework/DesignValues.h"
#include "game/world/WorldGeneration.h"
#include "tests/game/world/WorldTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using game::BlockGrid;
using game::BlockItem;
using game::BlockType;
using game::Environment;
using game::SeededRandom;
using game::WorldGeneration;
using worldtest::Generate;

constexpr int SeedsPerCase = 30;

struct PassCase {
    int world;
    Environment environment;
    std::uint32_t runHeight;
};

std::string Describe(const PassCase& c) {
    return "world " + std::to_string(c.world) + " " + std::string(game::ToString(c.environment)) +
           " height " + std::to_string(c.runHeight);
}

class GenerationPassesTest : public ::testing::TestWithParam<PassCase> {
protected:
    worldtest::GeneratedWorld Make(int seed) const {
        game::GenerationContext context = worldtest::InWorld(GetParam().world, GetParam().environment);
        context.RunHeight = GetParam().runHeight;
        return Generate(seed * 31337 + GetParam().world, context);
    }
};

bool Allowed(BlockType type, const PassCase& c, int y) {
    const std::int64_t row = static_cast<std::int64_t>(c.runHeight) + y + 1;
    const auto passes = [&](const game::HazardReq& req) {
        return game::HazardReq::Passes(req, c.world, row, c.environment);
    };
    switch (type) {
    case BlockType::Mine:
        return passes(game::DesignValues::Mine::Req);
    case BlockType::FourWayTurret:
        return passes(game::DesignValues::FourWayTurret::Req);
    case BlockType::BrittleBlock:
        return passes(game::DesignValues::Brittle::Req);
    case BlockType::Phase:
        return passes(game::DesignValues::Phase::Req);
    case BlockType::SpinnerTurret:
        return passes(game::DesignValues::SpinnerTurret::Req);
    default:
        return true;
    }
}

bool IsHazard(BlockType type) {
    return type == BlockType::Mine || type == BlockType::FourWayTurret || type == BlockType::BrittleBlock ||
           type == BlockType::Phase || type == BlockType::SpinnerTurret;
}

TEST_P(GenerationPassesTest, HazardsKeepTheirRowsUnlocksAndSpacing) {
    const PassCase& c = GetParam();
    int hazards = 0;
    for (int seed = 1; seed <= SeedsPerCase; ++seed) {
        const auto generated = Make(seed);
        const BlockGrid& grid = generated.home.Grid;
        std::vector<std::tuple<int, int, BlockType>> placed;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                const game::BlockData& cell = grid.At(x, y);
                if (!IsHazard(cell.Type())) {
                    continue;
                }
                ++hazards;
                EXPECT_GE(y, 10) << Describe(c) << " seed " << seed;
                EXPECT_TRUE(Allowed(cell.Type(), c, y)) << game::ToString(cell.Type()) << " " << Describe(c);
                EXPECT_EQ(cell.SolidLayers(), 1);
                if (cell.Type() == BlockType::Mine) {
                    EXPECT_TRUE(cell.Top());
                }
                placed.emplace_back(x, y, cell.Type());
            }
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const auto& [x1, y1, t1] = placed[i];
                const auto& [x2, y2, t2] = placed[j];
                if (t1 != t2) {
                    continue;
                }
                const int radius = t1 == BlockType::Mine            ? 4
                                   : t1 == BlockType::FourWayTurret ? 5
                                   : t1 == BlockType::SpinnerTurret ? 7
                                                                    : 0;
                EXPECT_FALSE(std::abs(x1 - x2) <= radius && std::abs(y1 - y2) <= radius)
                    << game::ToString(t1) << " at " << x1 << "," << y1 << " and " << x2 << "," << y2;
            }
        }
    }
    EXPECT_GT(hazards, 0) << Describe(c);
}

TEST_P(GenerationPassesTest, ItemsSitWhereTheyCanBeUsed) {
    const PassCase& c = GetParam();
    for (int seed = 1; seed <= SeedsPerCase; ++seed) {
        const auto generated = Make(seed);
        const BlockGrid& grid = generated.home.Grid;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                const game::BlockData& cell = grid.At(x, y);
                const BlockItem item = cell.Item();
                if (item == BlockItem::None) {
                    continue;
                }
                EXPECT_FALSE(grid.IsSolid(x, y + 1))
                    << "buried item at " << x << "," << y << " " << Describe(c);
                if (item == BlockItem::SecretRoom || item == BlockItem::Portal) {
                    EXPECT_FALSE(game::BlockData::IsOnOffHazardBlock(cell))
                        << x << "," << y << " " << Describe(c);
                }
                if (item == BlockItem::Elevator) {
                    EXPECT_EQ(cell.Type(), BlockType::Block);
                    if (!cell.Meta().TreasureItem) {
                        EXPECT_TRUE(WorldGeneration::HasElevatorLanding(grid, x, y, 10, 20))
                            << "elevator at " << x << "," << y << " " << Describe(c);
                    }
                }
            }
        }
    }
}

TEST_P(GenerationPassesTest, FluffStaysBelowThePortalRowAndEndsInASingleLayerTopper) {
    const PassCase& c = GetParam();
    int fluff = 0;
    for (int seed = 1; seed <= SeedsPerCase; ++seed) {
        const auto generated = Make(seed);
        const BlockGrid& grid = generated.home.Grid;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                const game::BlockData& cell = grid.At(x, y);
                if (!cell.Meta().Fluff) {
                    continue;
                }
                ++fluff;
                EXPECT_LE(y, generated.portalY + 1) << Describe(c);
                EXPECT_FALSE(cell.Meta().Bonus);
                EXPECT_FALSE(cell.Meta().PatchPath);
                const bool columnTop = !grid.At(x, y + 1).Meta().Fluff;
                if (columnTop) {
                    EXPECT_EQ(cell.SolidLayers(), 1) << x << "," << y;
                    EXPECT_TRUE(cell.Top()) << x << "," << y;
                    EXPECT_NE(cell.Type(), BlockType::Crate);
                }
            }
        }
    }
    EXPECT_GT(fluff, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, GenerationPassesTest,
    ::testing::Values(PassCase{1, Environment::Forest, 0}, PassCase{2, Environment::Desert, 0},
                      PassCase{2, Environment::Underground, 60}, PassCase{3, Environment::Forest, 150},
                      PassCase{4, Environment::Desert, 300}, PassCase{5, Environment::Underground, 500},
                      PassCase{5, Environment::Forest, 0}));

TEST(GenerationPassesTest, NoMineOrFourWayTurretInTheFirstTwoWorldsAtAnyHeight) {
    for (const int world : {1, 2}) {
        for (int seed = 1; seed <= 20; ++seed) {
            game::GenerationContext context = worldtest::InWorld(world, Environment::Desert);
            context.RunHeight = 1000;
            const auto generated = Generate(seed, context);
            for (int x = 0; x < generated.home.Grid.Width(); ++x) {
                for (int y = 0; y < generated.home.Grid.Height(); ++y) {
                    const BlockType type = generated.home.Grid.At(x, y).Type();
                    EXPECT_NE(type, BlockType::Mine);
                    EXPECT_NE(type, BlockType::FourWayTurret);
                }
            }
        }
    }
}

TEST(GenerationPassesTest, FirstWorldTreasureCellsBesideTheSpawn) {
    for (int seed = 1; seed <= 20; ++seed) {
        game::GenerationContext context = worldtest::InWorld(1);
        context.Give(game::Treasure::KeyRing);
        context.Give(game::Treasure::ElevatorPass);
        const auto generated = Generate(seed, context);
        const BlockGrid& grid = generated.home.Grid;
        const int mid = grid.Width() / 2;
        EXPECT_TRUE(grid.At(mid - 1, 0).Solid());
        EXPECT_TRUE(grid.At(mid - 1, 0).Top());
        const game::BlockData& key = grid.At(mid - 2, 0);
        EXPECT_TRUE(key.Solid());
        EXPECT_TRUE(key.Top());
        EXPECT_EQ(key.Item(), BlockItem::SecretRoom);
        EXPECT_TRUE(key.Meta().TreasureItem);
        EXPECT_TRUE(grid.At(mid + 1, 0).Top());
        const game::BlockData& elevator = grid.At(mid + 2, 0);
        EXPECT_EQ(elevator.Item(), BlockItem::Elevator);
        EXPECT_TRUE(elevator.Meta().TreasureItem);
        EXPECT_EQ(elevator.Meta().TreasureOutOfOrder,
                  !WorldGeneration::HasElevatorLanding(grid, mid + 2, 0, 18, 32));

        context.World = 2;
        const auto later = Generate(seed, context);
        const int laterMid = later.home.Grid.Width() / 2;
        EXPECT_EQ(later.home.Grid.At(laterMid - 2, 0).Item(), BlockItem::None);
        EXPECT_EQ(later.home.Grid.At(laterMid + 2, 0).Item(), BlockItem::None);
    }
}

TEST(GenerationPassesTest, WildCritterStandsOnTheFirstFreeBlockBesideTheSpawn) {
    int placed = 0;
    for (int seed = 1; seed <= 20; ++seed) {
        game::GenerationContext context = worldtest::InWorld(1);
        context.CanSpawnWildCritter = [](SeededRandom&) { return true; };
        const auto generated = Generate(seed, context);
        const BlockGrid& grid = generated.home.Grid;
        const int mid = grid.Width() / 2;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                if (grid.At(x, y).Item() != BlockItem::CritterSpawn) {
                    continue;
                }
                ++placed;
                EXPECT_TRUE(x == mid - 2 || x == mid + 2);
                EXPECT_GE(y, 3);
                EXPECT_FALSE(grid.IsSolid(x, y + 1));
                for (int below = 3; below < y; ++below) {
                    EXPECT_FALSE(grid.IsSolid(x, below) && !grid.IsSolid(x, below + 1))
                        << "a lower standing place";
                }
            }
        }
    }
    EXPECT_EQ(placed, 20);
}

TEST(GenerationPassesTest, WildCritterClimbStopsAtTheTopOfAnEmptyColumn) {
    for (const int width : {4, 6}) {
        SeededRandom random(11);
        game::GenerationContext context;
        context.Random = &random;
        context.CanSpawnWildCritter = [](SeededRandom&) { return true; };
        WorldGeneration generation(context);
        game::Map home;
        generation.GenerateHomeMapOn(BlockGrid(width, 12), home);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < 12; ++y) {
                EXPECT_NE(home.Grid.At(x, y).Item(), BlockItem::CritterSpawn) << width;
            }
        }
    }
}

TEST(GenerationPassesTest, DevelopmentTestSetBesideTheSpawn) {
    game::GenerationContext context = worldtest::InWorld(1);
    context.Debug.BottomRowItems = true;
    const auto generated = Generate(3, context);
    const BlockGrid& grid = generated.home.Grid;
    const int mid = grid.Width() / 2;
    EXPECT_EQ(grid.At(mid - 9, 1).Type(), BlockType::Phase);
    EXPECT_EQ(grid.At(mid - 10, 1).Type(), BlockType::BrittleBlock);
    EXPECT_EQ(grid.At(mid - 11, 1).Type(), BlockType::Mine);
    EXPECT_EQ(grid.At(mid - 12, 1).Type(), BlockType::FourWayTurret);
    EXPECT_EQ(grid.At(mid - 4, 2).Item(), BlockItem::SecretRoom);
    EXPECT_EQ(grid.At(mid - 6, 2).Item(), BlockItem::SecretRoomDoor);
    EXPECT_EQ(grid.At(mid + 4, 3).Type(), BlockType::Crate);
    EXPECT_EQ(grid.At(mid + 3, 0).Item(), BlockItem::Elevator);
    EXPECT_EQ(grid.At(mid - 1, 0).Item(), BlockItem::Portal);
}

TEST(FluffTest, ForcedHeightBuildsFourBlocksWithASingleLayerTopper) {
    BlockGrid grid(10, 20);
    grid.At(5, 3).SetSolidLayers(1);
    SeededRandom shared = worldtest::Constant(0.99);
    SeededRandom own = worldtest::Constant(0.99);
    const game::FluffContext context{&shared, game::QDifficultyManager(game::DifficultyInputs{1, 200, false}),
                                     18, false, false};
    WorldGeneration::TryAddingFluffAt(grid, 5, 3, own, 4, context);
    for (int y = 4; y <= 7; ++y) {
        EXPECT_TRUE(grid.At(5, y).Meta().Fluff) << y;
        EXPECT_TRUE(grid.At(5, y).Solid()) << y;
    }
    EXPECT_FALSE(grid.At(5, 8).Solid());
    EXPECT_EQ(grid.At(5, 7).SolidLayers(), 1);
    EXPECT_TRUE(grid.At(5, 7).Top());
    EXPECT_GT(grid.At(5, 5).SolidLayers(), 1) << "thicker below the top higher in the run";
    EXPECT_EQ(shared.Draws(), 4u) << "a layer pick per fluff block, no chance or height draw";
    EXPECT_EQ(own.Draws(), 1u) << "the coin roll";
}

TEST(FluffTest, DrawOrderIsChanceThenHeightThenLayersThenCoin) {
    BlockGrid grid(10, 20);
    grid.At(5, 3).SetSolidLayers(1);
    // Chance 0.1 passes, heights 1 and 2 lerp to 1 in world 1; row 4 of a run at height 0 needs no layer
    // draw; then the coin roll (0.1 gives a coin) on the generator passed.
    SeededRandom shared = SeededRandom::Scripted({0.1, 0.0, 0.0});
    SeededRandom own = SeededRandom::Scripted({0.1});
    const game::FluffContext context{&shared, game::QDifficultyManager(), 18, false, false};
    WorldGeneration::TryAddingFluffAt(grid, 5, 3, own, 0, context);
    EXPECT_TRUE(grid.At(5, 4).Meta().Fluff);
    EXPECT_FALSE(grid.At(5, 5).Solid());
    EXPECT_EQ(grid.At(5, 4).Item(), BlockItem::Coin);
    EXPECT_EQ(shared.Draws(), 3u);
    EXPECT_EQ(own.Draws(), 1u);
}

TEST(FluffTest, JunctionBaseGetsNoFluffNotEvenTheReset) {
    BlockGrid grid(10, 20);
    grid.At(5, 3).SetSolidLayers(3);
    grid.At(5, 3).EditMeta().Junction = true;
    SeededRandom random = SeededRandom::Scripted({});
    const game::FluffContext context{&random, game::QDifficultyManager(), 18, false, false};
    WorldGeneration::TryAddingFluffAt(grid, 5, 3, random, 4, context);
    EXPECT_EQ(grid.At(5, 3).SolidLayers(), 3);
    EXPECT_FALSE(grid.At(5, 4).Solid());
}

TEST(FluffTest, FluffRulesReadNothingOffTheGridAtTheLeftEdge) {
    BlockGrid grid(5, 10);
    grid.At(0, 3).SetSolidLayers(1);
    EXPECT_TRUE(WorldGeneration::IsFluffAllowedAt(grid, 0, 3));
    grid.At(1, 4).SetType(BlockType::Crate);
    EXPECT_FALSE(WorldGeneration::IsFluffAllowedAt(grid, 0, 3));
    EXPECT_FALSE(WorldGeneration::IsFluffAllowedAt(grid, 4, 3)) << "x + 1 off the grid";
}

TEST(ToppersTest, TopperGoesOnExposedBlocksAndBlocksUnderCrates) {
    BlockGrid grid(5, 5);
    grid.At(1, 1).SetSolidLayers(1);
    grid.At(1, 2).SetSolidLayers(1);
    grid.At(2, 1).SetSolidLayers(1);
    grid.At(2, 2).SetSolidLayers(1);
    grid.At(2, 2).SetType(BlockType::Crate);
    grid.At(3, 1).SetSolidLayers(1);
    grid.At(3, 1).SetElevator();
    EXPECT_FALSE(WorldGeneration::ShouldGetTopper(grid, 1, 1)) << "under a block";
    EXPECT_TRUE(WorldGeneration::ShouldGetTopper(grid, 1, 2));
    EXPECT_TRUE(WorldGeneration::ShouldGetTopper(grid, 2, 1)) << "under a crate";
    EXPECT_FALSE(WorldGeneration::ShouldGetTopper(grid, 2, 2)) << "a crate";
    EXPECT_FALSE(WorldGeneration::ShouldGetTopper(grid, 3, 1)) << "an elevator";
    grid.At(4, 4).SetSolidLayers(1);
    EXPECT_FALSE(WorldGeneration::ShouldGetTopper(grid, 4, 4)) << "the top row";
}

TEST(HazardChoiceTest, FloatingForestBlockIsBrittleOneTimeInNine) {
    BlockGrid grid(30, 40);
    grid.At(10, 25).SetSolidLayers(1);
    const game::HazardContext context{game::QDifficultyManager(), Environment::Forest};
    // Weights: brittle 1, block 7 + 1 = 8; brittle wins for draws below 1/9.
    SeededRandom low = SeededRandom::Scripted({0.11});
    EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 25, context, low), BlockType::BrittleBlock);
    SeededRandom high = SeededRandom::Scripted({0.112});
    EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 25, context, high), BlockType::Block);
    // Not floating: a block right below.
    grid.At(10, 24).SetSolidLayers(1);
    SeededRandom again = SeededRandom::Scripted({0.0});
    EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 25, context, again), BlockType::Block);
}

TEST(HazardChoiceTest, ZudododedLiftsTheRowSoBrittleBlocksComeFromRowTen) {
    BlockGrid grid(30, 40);
    grid.At(10, 12).SetSolidLayers(1);
    for (const bool zudododed : {false, true}) {
        const game::HazardContext context{game::QDifficultyManager(game::DifficultyInputs{1, 0, zudododed}),
                                          Environment::Forest};
        SeededRandom random = SeededRandom::Scripted({0.0});
        EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 12, context, random) == BlockType::BrittleBlock,
                  zudododed);
    }
}

TEST(HazardChoiceTest, SpacingLooksAtTheGridAtRunTime) {
    BlockGrid grid(30, 40);
    grid.At(10, 25).SetSolidLayers(1);
    grid.At(10, 24).SetSolidLayers(1);
    grid.At(16, 30).SetType(BlockType::SpinnerTurret);
    const game::HazardContext context{game::QDifficultyManager(game::DifficultyInputs{1, 100, false}),
                                      Environment::Underground};
    SeededRandom random = SeededRandom::Scripted({0.0});
    EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 25, context, random), BlockType::Block);
    grid.At(16, 30).SetType(BlockType::Block);
    grid.At(18, 30).SetType(BlockType::SpinnerTurret);
    SeededRandom again = SeededRandom::Scripted({0.0});
    EXPECT_EQ(WorldGeneration::DecideOnHazard(grid, 10, 25, context, again), BlockType::SpinnerTurret);
}

} // namespace
