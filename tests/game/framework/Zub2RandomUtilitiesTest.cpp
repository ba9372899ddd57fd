#include "game/framework/Zub2RandomUtilities.h"

#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::SeededRandom;
using game::WeightedTable;
using game::Zub2RandomUtilities;

struct PickCase {
    std::string name;
    WeightedTable<char> table;
    double draw;
    char expected;
};

void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.name;
}

class WeightedPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(WeightedPick, ReturnsFirstEntryWhoseRunningSumReachesTheDraw) {
    const PickCase& c = GetParam();
    SeededRandom random = SeededRandom::Scripted({c.draw});
    EXPECT_EQ(Zub2RandomUtilities::GetWeightedRandomItem(c.table, random), c.expected);
    EXPECT_EQ(random.Draws(), 1u);
}

WeightedTable<char> TenTenths() {
    return WeightedTable<char>(10, {'x', 0.1f});
}

WeightedTable<char> TenTenthsEndingInZ() {
    auto table = TenTenths();
    table.back().first = 'z';
    return table;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WeightedPick,
    ::testing::Values(PickCase{"ZeroWeightSkippedBelow", {{'A', 1}, {'B', 0}, {'C', 1}}, 0.49, 'A'},
                      PickCase{"BoundaryBelongsToEarlierEntry", {{'A', 1}, {'B', 0}, {'C', 1}}, 0.5, 'A'},
                      PickCase{"ZeroWeightSkippedAbove", {{'A', 1}, {'B', 0}, {'C', 1}}, 0.5000001, 'C'},
                      PickCase{"AllZeroYieldsFirst", {{'A', 0}, {'B', 0}}, 0.9, 'A'},
                      PickCase{"ZeroFirstOnlyOnExactZeroDraw", {{'A', 0}, {'B', 1}}, 0.0, 'A'},
                      PickCase{"ZeroFirstSkippedOtherwise", {{'A', 0}, {'B', 1}}, 1e-9, 'B'},
                      PickCase{"InsertionOrderDecides", {{'C', 1}, {'A', 1}}, 0.25, 'C'},
                      PickCase{"InsertionOrderDecidesReversed", {{'A', 1}, {'C', 1}}, 0.25, 'A'},
                      // Ten float tenths: only single-precision running sums reach the top draw.
                      PickCase{"SinglePrecisionSumsReachTheLastEntry", TenTenthsEndingInZ(),
                               0.9999999999999999, 'z'}),
    [](const auto& info) { return info.param.name; });

TEST(WeightedPickTest, EmptyTableYieldsDefaultWithoutDrawing) {
    SeededRandom random = SeededRandom::Scripted({});
    EXPECT_EQ(Zub2RandomUtilities::GetWeightedRandomItem(WeightedTable<int>{}, random), 0);
    EXPECT_EQ(Zub2RandomUtilities::GetWeightedRandomItem(WeightedTable<std::string>{}, random), "");
    EXPECT_EQ(random.Draws(), 0u);
}

TEST(WeightedPickTest, NegativeOrNotANumberWeightFailsClearlyBeforeDrawing) {
    const std::vector<WeightedTable<int>> tables = {
        {{1, 1.0f}, {2, -0.5f}},
        {{1, std::numeric_limits<float>::quiet_NaN()}, {2, 1.0f}},
        {{1, -1.0f}},
    };
    for (const auto& table : tables) {
        engine::ScopedLogCapture capture;
        SeededRandom random = SeededRandom::Scripted({0.99});
        EXPECT_THROW(Zub2RandomUtilities::GetWeightedRandomItem(table, random), std::invalid_argument);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Weighted pick"));
        EXPECT_EQ(random.Draws(), 0u);
    }
}

TEST(WeightedPickTest, InfiniteTotalWithZeroDrawFailsInsteadOfRunningOff) {
    engine::ScopedLogCapture capture;
    constexpr float kMax = std::numeric_limits<float>::max();
    // An infinite weight, or finite ones whose total is not, fail the check before any draw.
    for (const WeightedTable<int>& table : {WeightedTable<int>{{1, std::numeric_limits<float>::infinity()}},
                                            WeightedTable<int>{{1, kMax}, {2, kMax}}}) {
        SeededRandom random = SeededRandom::Scripted({0.0});
        EXPECT_THROW(Zub2RandomUtilities::GetWeightedRandomItem(table, random), std::invalid_argument);
    }
}

TEST(WeightedPickTest, ChancesFollowWeightsAndZeroNeverComesUp) {
    SeededRandom random(99);
    const WeightedTable<char> table = {{'A', 1}, {'B', 0}, {'C', 1}};
    std::map<char, int> counts;
    constexpr int kPicks = 20000;
    for (int i = 0; i < kPicks; ++i) {
        ++counts[Zub2RandomUtilities::GetWeightedRandomItem(table, random)];
    }
    EXPECT_EQ(counts['B'], 0);
    EXPECT_NEAR(counts['A'], kPicks / 2, kPicks / 50);
    EXPECT_EQ(counts['A'] + counts['C'], kPicks);
}

TEST(WeightedPickTest, LikeSeededGeneratorsPickAlike) {
    SeededRandom a(2024), b(2024);
    const WeightedTable<int> table = {{0, 0.3f}, {1, 1.7f}, {2, 0.05f}, {3, 2.0f}};
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(Zub2RandomUtilities::GetWeightedRandomItem(table, a),
                  Zub2RandomUtilities::GetWeightedRandomItem(table, b));
    }
}

TEST(WeightedPickTest, DefaultOverloadDrawsOnSharedGenerator) {
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.75}));
    const WeightedTable<char> table = {{'A', 1}, {'B', 1}};
    EXPECT_EQ(Zub2RandomUtilities::GetWeightedRandomItem(table), 'B');
    EXPECT_EQ(Zub2RandomUtilities::SharedRandom().Draws(), 1u);
}

struct CoinCase {
    double draw;
    bool fiftyFifty;
    int sign;
};

TEST(SharedRandomHelpersTest, FiftyFiftyAndRandomSignMakeOneDrawEach) {
    const std::vector<CoinCase> cases = {
        {0.0, true, -1}, {0.4999999, true, -1}, {0.5, true, 1}, {0.5000001, false, 1}, {0.9999999, false, 1}};
    for (const CoinCase& c : cases) {
        game::ScopedSharedRandom scoped(SeededRandom::Scripted({c.draw, c.draw}));
        EXPECT_EQ(Zub2RandomUtilities::FiftyFifty(), c.fiftyFifty) << c.draw;
        EXPECT_EQ(Zub2RandomUtilities::RandomSign(), c.sign) << c.draw;
        EXPECT_EQ(Zub2RandomUtilities::SharedRandom().Draws(), 2u);
    }
}

TEST(SharedRandomHelpersTest, ScopedReplacementRestoresThePreviousGenerator) {
    Zub2RandomUtilities::SharedRandom() = SeededRandom(5);
    const double expected = SeededRandom(5).NextDouble();
    {
        game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.125}));
        EXPECT_EQ(Zub2RandomUtilities::SharedRandom().NextDouble(), 0.125);
    }
    EXPECT_EQ(Zub2RandomUtilities::SharedRandom().NextDouble(), expected);
}

} // namespace
