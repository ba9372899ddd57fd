#include "game/framework/QDifficultyManager.h"

#include "game/framework/SeededRandom.h"

#include <gtest/gtest.h>

namespace {

using game::DifficultyInputs;
using game::QDifficultyManager;
using game::SeededRandom;

QDifficultyManager At(int world, std::uint32_t height = 0, bool zudododed = false) {
    return QDifficultyManager(DifficultyInputs{world, height, zudododed});
}

TEST(QDifficultyManagerTest, WorldSizeGrowsToWorldFiveAndStays) {
    const std::vector<std::tuple<int, int, int>> sizes = {{1, 300, 60}, {2, 305, 70},  {3, 310, 80},
                                                          {4, 315, 90}, {5, 320, 100}, {7, 320, 100}};
    for (const auto& [world, width, height] : sizes) {
        EXPECT_EQ(At(world).WorldWidth(), width) << world;
        EXPECT_EQ(At(world).WorldHeight(), height) << world;
    }
}

TEST(QDifficultyManagerTest, ZudododedMakesTheSpeedCurvesFaster) {
    EXPECT_FLOAT_EQ(At(1).CameraSpeedModifier(), 1.0f);
    EXPECT_FLOAT_EQ(At(1, 0, true).CameraSpeedModifier(), 1.2f);
    EXPECT_FLOAT_EQ(At(1, 400).LavaSpeedModifier(), 2.0f);
    EXPECT_FLOAT_EQ(At(1, 800, true).ProjectileSpeedModifier(), 1.8f);
    EXPECT_EQ(At(1).ZudododedRowModifier(), 1);
    EXPECT_EQ(At(1, 0, true).ZudododedRowModifier(), 50);
    EXPECT_FLOAT_EQ(At(5).PhaseSolidTime(), 2.4f);
    EXPECT_FLOAT_EQ(At(1).PhasePassThroughTime(), 1.5f);
}

TEST(QDifficultyManagerTest, SolidLayersAreOneWithoutADrawBelowRowTen) {
    SeededRandom random = SeededRandom::Scripted({0.99});
    EXPECT_EQ(At(1, 9).GetSolidLayerCount(0, random), 1);
    EXPECT_EQ(At(1, 0).GetSolidLayerCount(9, random), 1);
    EXPECT_EQ(random.Draws(), 0u);
    EXPECT_EQ(At(1, 10).GetSolidLayerCount(0, random), 3);
    EXPECT_EQ(random.Draws(), 1u);
}

TEST(QDifficultyManagerTest, SolidLayerWeightsThickenWithHeightAndJumpAtRowFourHundred) {
    struct Case {
        std::uint32_t height;
        double draw;
        int layers;
    };
    // Row 10: weights about 0.699, 0.250, 0.051; row 399: 0.451, 0.350, 0.200; from 400: 1.5, 4, 1 of 6.5.
    const std::vector<Case> cases = {{10, 0.69, 1},  {10, 0.70, 2},  {10, 0.96, 3},  {399, 0.44, 1},
                                     {399, 0.46, 2}, {399, 0.81, 3}, {400, 0.22, 1}, {400, 0.24, 2},
                                     {400, 0.84, 2}, {400, 0.85, 3}, {5000, 0.5, 2}};
    for (const Case& c : cases) {
        SeededRandom random = SeededRandom::Scripted({c.draw});
        EXPECT_EQ(At(1, c.height).GetSolidLayerCount(0, random), c.layers) << c.height << " " << c.draw;
    }
}

TEST(QDifficultyManagerTest, BonusAreaChanceFallsWithHeight) {
    const std::vector<std::tuple<std::uint32_t, double, bool>> cases = {
        {0, 0.5, false}, {0, 0.5001, true}, {800, 0.75, false}, {800, 0.7501, true}};
    for (const auto& [height, draw, offered] : cases) {
        SeededRandom random = SeededRandom::Scripted({draw});
        EXPECT_EQ(At(1, height).RandomChanceOfBonusArea(random), offered) << height << " " << draw;
    }
}

TEST(QDifficultyManagerTest, FluffHeightDrawsTwiceAndMovesFromTheLowToTheHighRoll) {
    // Draws 0.0 and 0.99: the low roll is 1, the high roll 4.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {3, 2}, {5, 4}};
    for (const auto& [world, height] : cases) {
        SeededRandom random = SeededRandom::Scripted({0.0, 0.99});
        EXPECT_EQ(At(world).FluffBlockHeight(random), height) << world;
        EXPECT_EQ(random.Draws(), 2u);
    }
}

TEST(QDifficultyManagerTest, ProjectileChanceStartsJustAboveThreeTenths) {
    SeededRandom low = SeededRandom::Scripted({0.3012});
    EXPECT_TRUE(At(1, 0).ShouldAttemptToSpawnProjectile(low));
    SeededRandom high = SeededRandom::Scripted({0.3014});
    EXPECT_FALSE(At(1, 0).ShouldAttemptToSpawnProjectile(high));
}

TEST(QDifficultyManagerTest, CrateBurstsByWorld) {
    const std::vector<int> bursts = {1, 1, 2, 3, 3};
    for (int world = 1; world <= 5; ++world) {
        EXPECT_EQ(At(world).GetCrateBurstsForWorld(), bursts[static_cast<std::size_t>(world - 1)]) << world;
    }
}

} // namespace
