#include "game/framework/RangedValue.h"

#include "game/framework/Zub2RandomUtilities.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using game::SeededRandom;

TEST(RangedValueTest, LerpClampsItsFraction) {
    const game::RangedValue value(0.3f, 0.8f);
    const std::vector<std::pair<float, float>> cases = {
        {-1.0f, 0.3f}, {0.0f, 0.3f}, {0.5f, 0.55f}, {1.0f, 0.8f}, {2.0f, 0.8f}};
    for (const auto& [t, expected] : cases) {
        EXPECT_FLOAT_EQ(value.Lerp(t), expected) << t;
    }
    EXPECT_FLOAT_EQ(game::RangedValue(10, 20).range(), 10.0f);
}

struct IntDrawCase {
    float min;
    float max;
    double draw;
    int expected;
};

TEST(RandomRangedValueTest, IntValueDrawsBetweenTruncatedBoundsBothIncluded) {
    const std::vector<IntDrawCase> cases = {
        {4, 7, 0.0, 4},         {4, 7, 0.9999999, 7},        {2.9f, 5.9f, 0.0, 2}, {2.9f, 5.9f, 0.9999999, 5},
        {-2.5f, 1.5f, 0.0, -2}, {-2.5f, 1.5f, 0.9999999, 1},
    };
    for (const IntDrawCase& c : cases) {
        game::ScopedSharedRandom scoped(SeededRandom::Scripted({c.draw}));
        EXPECT_EQ(game::RandomRangedValue(c.min, c.max).intValue(), c.expected) << c.min << ".." << c.max;
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u);
    }
}

TEST(RandomRangedValueTest, IntValueExclusiveLeavesOutTheTruncatedMax) {
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.9999999}));
    EXPECT_EQ(game::RandomRangedValue(4, 7).intValueExclusive(), 6);
}

TEST(RandomRangedIntTest, NextIsInclusiveAndEvenlySpread) {
    const game::RandomRangedInt range(6, 8);
    SeededRandom random(31);
    std::map<int, int> counts;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[range.Next(random)];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [value, count] : counts) {
        EXPECT_GE(value, 6);
        EXPECT_LE(value, 8);
        EXPECT_NEAR(count, kDraws / 3, kDraws / 30);
    }
}

TEST(RandomRangedIntTest, SingleValueRangeDrawsNothing) {
    SeededRandom random = SeededRandom::Scripted({});
    EXPECT_EQ(game::RandomRangedInt(4, 4).Next(random), 4);
    EXPECT_EQ(random.Draws(), 0u);
}

TEST(RangedValueManyTest, LerpWalksItsSegments) {
    const game::RangedValueMany curve(std::vector<int>{0, 10, 30});
    const std::vector<std::pair<float, float>> cases = {{-1.0f, 0.0f}, {0.0f, 0.0f},   {0.25f, 5.0f},
                                                        {0.5f, 10.0f}, {0.75f, 20.0f}, {1.0f, 30.0f},
                                                        {3.0f, 30.0f}};
    for (const auto& [t, expected] : cases) {
        EXPECT_FLOAT_EQ(curve.Lerp(t), expected) << t;
    }
}

TEST(RangedValueManyTest, SingleValueHoldsEverywhereAndEmptyIsRefused) {
    const game::RangedValueMany single(std::vector<float>{4.5f});
    for (const float t : {-1.0f, 0.0f, 0.3f, 1.0f}) {
        EXPECT_FLOAT_EQ(single.Lerp(t), 4.5f);
    }
    EXPECT_THROW(game::RangedValueMany(std::vector<float>{}), std::invalid_argument);
}

} // namespace
