#include "game/framework/DesignValues.h"

#include "game/framework/Zub2RandomUtilities.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using game::SeededRandom;
namespace DV = game::DesignValues;

struct RollCase {
    std::string name;
    std::function<int(SeededRandom&)> roll;
    std::vector<double> script;
    int expected;
    std::uint64_t draws;
};

void PrintTo(const RollCase& c, std::ostream* out) {
    *out << c.name;
}

class TuningRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(TuningRoll, ComparesTheDrawWithTheWidenedFloat) {
    const RollCase& c = GetParam();
    SeededRandom random = SeededRandom::Scripted(c.script);
    EXPECT_EQ(c.roll(random), c.expected);
    EXPECT_EQ(random.Draws(), c.draws);
}

// 0.2 and 0.35 are compared as the floats 0.20000000298023224 and 0.3499999940395355.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, TuningRoll,
    ::testing::Values(
        RollCase{"BlockLayersThreeAtDoubleTwoTenths", DV::RandomBlockSolidLayers, {0.2}, 3, 1},
        RollCase{"BlockLayersTwoAtFloatTwoTenths", DV::RandomBlockSolidLayers, {0.20000000298023224}, 2, 1},
        RollCase{"BlockLayersTwoBelowHalf", DV::RandomBlockSolidLayers, {0.4999999}, 2, 1},
        RollCase{"BlockLayersOneFromHalf", DV::RandomBlockSolidLayers, {0.5}, 1, 1},
        RollCase{"CrateLayersTwoBelowFloat", DV::RandomCrateSolidLayers, {0.3499999940395354}, 2, 1},
        RollCase{"CrateLayersOneAtDoubleThreeAndAHalfTenths", DV::RandomCrateSolidLayers, {0.35}, 1, 1},
        RollCase{"BlockHeightDrawsAgainBelowHalf", DV::BonusArea::BlockHeight, {0.4999, 0.0}, 0, 2},
        RollCase{"BlockHeightSecondDrawUpToTwo", DV::BonusArea::BlockHeight, {0.1, 0.9999}, 2, 2},
        RollCase{"BlockHeightThreeFromHalf", DV::BonusArea::BlockHeight, {0.5}, 3, 1},
        RollCase{"CrateStackOneBelowFloat", DV::BonusArea::CrateStackHeight, {0.2}, 1, 1},
        RollCase{
            "CrateStackTwoWithoutSecondDraw", DV::BonusArea::CrateStackHeight, {0.20000000298023224}, 2, 1}),
    [](const auto& info) { return info.param.name; });

TEST(TuningRollTest, CrateLayersNeverThreeAndBlockLayersNeverZero) {
    SeededRandom random(17);
    int zeroHeights = 0;
    constexpr int kRolls = 12000;
    for (int i = 0; i < kRolls; ++i) {
        const int crate = DV::RandomCrateSolidLayers(random);
        ASSERT_TRUE(crate == 1 || crate == 2);
        const int block = DV::RandomBlockSolidLayers(random);
        ASSERT_TRUE(block >= 1 && block <= 3);
        zeroHeights += DV::BonusArea::BlockHeight(random) == 0 ? 1 : 0;
    }
    EXPECT_NEAR(zeroHeights, kRolls / 6, kRolls / 60);
}

TEST(TuningRollTest, CoinSprayRangesStayInsideTheirBounds) {
    const std::vector<std::pair<double, std::pair<int, int>>> cases = {{0.0, {50, 20}},
                                                                       {0.9999999, {199, 199}}};
    for (const auto& [draw, expected] : cases) {
        game::ScopedSharedRandom scoped(SeededRandom::Scripted({draw, draw}));
        EXPECT_EQ(DV::Crate::CoinSprayXRange(), expected.first);
        EXPECT_EQ(DV::Crate::CoinSprayYRange(), expected.second);
    }
}

TEST(IncomingBlockTest, WaitShrinksFromUnlockRowAndNoneComeBefore) {
    const std::vector<std::pair<unsigned int, float>> cases = {
        {0u, std::numeric_limits<float>::max()},
        {49u, std::numeric_limits<float>::max()},
        {50u, 5.0f},
        {100u, 3.75f},
        {150u, 2.5f},
        {1000u, 2.5f},
        {UINT_MAX, 2.5f},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_FLOAT_EQ(DV::IncomingBlock::GetTimeForIncomingBlock(rows), expected) << rows;
    }
}

} // namespace
