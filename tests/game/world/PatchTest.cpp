#include "game/world/Patch.h"

#include "engine/core/Log.h"
#include "game/framework/SeededRandom.h"

#include <gtest/gtest.h>

namespace {

using game::BlockGrid;
using game::Patch;
using game::PatchBuildTime;
using game::PatchDirection;
using game::PatchType;
using game::SeededRandom;
using Points = std::vector<Patch::Point>;

void Solid(BlockGrid& grid, int x, int y) {
    grid.At(x, y).SetSolidLayers(1);
}

Patch RunTime(int x, int y, PatchDirection direction, float slope, float chance = 1.0f,
              PatchType type = PatchType::ZigZagInflection) {
    return Patch(PatchBuildTime::BuildDuringRuntime, type, x, y, chance, direction, slope);
}

TEST(PatchTest, FlatBridgeStopsBesideGroundWithoutIncludingIt) {
    BlockGrid grid(30, 12);
    Solid(grid, 14, 5);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch patch = RunTime(10, 5, PatchDirection::Right, 0.0f);
    EXPECT_EQ(patch.CreatePatchPoints(grid, random), (Points{{11, 5}, {12, 5}, {13, 5}}));
    EXPECT_EQ(random.Draws(), 0u);
}

TEST(PatchTest, SlopedBridgeRisesOneRowPerColumn) {
    BlockGrid grid(30, 20);
    Solid(grid, 15, 10);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch patch(PatchBuildTime::BuildDuringGeneration, PatchType::SingleSlope, 20, 5, 1.0f,
                      PatchDirection::Left, 1.0f);
    EXPECT_EQ(patch.CreatePatchPoints(grid, random), (Points{{19, 6}, {18, 7}, {17, 8}, {16, 9}}));
}

TEST(PatchTest, SlopedBridgeDropsUnderACeilingAndKeepsTheLoweredCellTwice) {
    BlockGrid grid(30, 20);
    Solid(grid, 11, 7); // right above the bridge's first cell (11, 6)
    Solid(grid, 13, 7);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch patch(PatchBuildTime::BuildDuringGeneration, PatchType::SingleSlope, 10, 5, 1.0f,
                      PatchDirection::Right, 1.0f);
    EXPECT_EQ(patch.CreatePatchPoints(grid, random), (Points{{11, 5}, {11, 5}, {12, 6}}));
}

TEST(PatchTest, LengthLimitAppliesToBridgesButNotToDeadEnds) {
    BlockGrid grid(40, 10);
    Solid(grid, 25, 5);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch bridge = RunTime(10, 5, PatchDirection::Right, 0.0f);
    EXPECT_TRUE(bridge.CreatePatchPoints(grid, random).empty());
    const Patch deadEnd(PatchBuildTime::BuildDuringGeneration, PatchType::DeadEnd, 10, 5, 1.0f,
                        PatchDirection::Right, 0.0f);
    EXPECT_EQ(deadEnd.CreatePatchPoints(grid, random).size(), 14u);
}

TEST(PatchTest, RunTimeBridgesOfFiveOrMoreCellsAreRolledOnTheGivenGenerator) {
    struct Case {
        int groundX;
        double draw;
        std::size_t expected;
        std::uint64_t draws;
    };
    // Four cells: never rolled. Five cells with chance 0.5: dropped when the draw exceeds 0.5.
    for (const Case& c : {Case{15, 0.9, 4, 0}, Case{16, 0.5, 5, 1}, Case{16, 0.51, 0, 1}}) {
        BlockGrid grid(30, 10);
        Solid(grid, c.groundX, 5);
        SeededRandom random = SeededRandom::Scripted({c.draw});
        const Patch patch = RunTime(10, 5, PatchDirection::Right, 0.0f, 0.5f, PatchType::Incoming);
        EXPECT_EQ(patch.CreatePatchPoints(grid, random).size(), c.expected) << c.groundX << " " << c.draw;
        EXPECT_EQ(random.Draws(), c.draws);
    }
    // Generation bridges are never rolled.
    BlockGrid grid(30, 10);
    Solid(grid, 18, 5);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch generation(PatchBuildTime::BuildDuringGeneration, PatchType::SingleSlope, 10, 5, 0.0f,
                           PatchDirection::Right, 0.0f);
    EXPECT_EQ(generation.CreatePatchPoints(grid, random).size(), 7u);
}

TEST(PatchTest, BonusCellsBesideTheNextCellStopABridgeButNotADeadEnd) {
    for (const int dy : {-1, 0, 1}) {
        BlockGrid grid(30, 10);
        Solid(grid, 16, 5);
        grid.At(13, 5 + dy).EditMeta().Bonus = true;
        SeededRandom random = SeededRandom::Scripted({});
        EXPECT_TRUE(RunTime(10, 5, PatchDirection::Right, 0.0f).CreatePatchPoints(grid, random).empty())
            << dy;
        const Patch deadEnd(PatchBuildTime::BuildDuringGeneration, PatchType::DeadEnd, 10, 5, 1.0f,
                            PatchDirection::Right, 0.0f);
        EXPECT_EQ(deadEnd.CreatePatchPoints(grid, random).size(), 5u) << dy;
    }
}

TEST(PatchTest, DeadEndAtTheEdgeFailsAndSaysSoWithLoggingOff) {
    engine::ScopedLogCapture capture;
    BlockGrid grid(20, 10);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch deadEnd(PatchBuildTime::BuildDuringGeneration, PatchType::DeadEnd, 15, 5, 1.0f,
                        PatchDirection::Right, 0.0f);
    EXPECT_TRUE(deadEnd.CreatePatchPoints(grid, random, false).empty());
    EXPECT_TRUE(capture.Contains("PATCH at 15,5 went OOB at 20,5 AND IS A REQUIRED DEAD END PATCH"));
    const Patch bridge = RunTime(15, 5, PatchDirection::Right, 0.0f);
    EXPECT_TRUE(bridge.CreatePatchPoints(grid, random, false).empty());
    EXPECT_FALSE(capture.Contains("Patch at 15,5 went OOB"));
    EXPECT_TRUE(bridge.CreatePatchPoints(grid, random, true).empty());
    EXPECT_TRUE(capture.Contains("Patch at 15,5 went OOB at 20,5"));
}

TEST(PatchTest, BuildMarksCellsAndMakesThemSolidUnlessOnlyMarking) {
    for (const bool debugOnly : {true, false}) {
        BlockGrid grid(30, 10);
        Solid(grid, 14, 5);
        SeededRandom random = SeededRandom::Scripted({});
        RunTime(10, 5, PatchDirection::Right, 0.0f).Build(grid, random, debugOnly);
        for (int x = 11; x <= 13; ++x) {
            EXPECT_TRUE(grid.At(x, 5).Meta().PatchPath) << x;
            EXPECT_EQ(grid.At(x, 5).SolidLayers(), debugOnly ? 0 : 1) << x;
        }
        EXPECT_FALSE(grid.At(14, 5).Meta().PatchPath);
    }
}

TEST(PatchTest, BridgeWithoutADirectionEndsAtOnce) {
    BlockGrid grid(10, 10);
    SeededRandom random = SeededRandom::Scripted({});
    const Patch deadEnd(PatchBuildTime::BuildDuringGeneration, PatchType::DeadEnd, 5, 5, 1.0f,
                        PatchDirection::None, 0.0f);
    EXPECT_TRUE(deadEnd.CreatePatchPoints(grid, random).empty());
}

} // namespace
