#include "engine/core/Random.h"
#include "game/framework/DesignValues.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/RandomUtilities.h"
#include "game/framework/RangedValue.h"
#include "game/framework/VectorExtensions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using framework_test::FrameworkTest;
using game::RandomUtilities;
using game::SeededRandom;
using game::WeightedTable;

class CosmeticRandomTest : public FrameworkTest {
protected:
    void Script(std::vector<float> values, std::vector<int> ints = {}) {
        engine::Random::SetSource(
            std::make_unique<engine::ScriptedRandomSource>(std::move(values), std::move(ints)));
    }
};

TEST_F(CosmeticRandomTest, FloatValueReachesBothBounds) {
    Script({0.0f, 1.0f, 0.5f});
    const game::RandomRangedValue height(128, 192);
    EXPECT_FLOAT_EQ(height.floatValue(), 128.0f);
    EXPECT_FLOAT_EQ(height.floatValue(), 192.0f);
    EXPECT_FLOAT_EQ(height.floatValue(), 160.0f);
}

TEST_F(CosmeticRandomTest, WeightedPickOnTheEngineSourceTakesTheLastEntryAtOne) {
    const WeightedTable<char> table = {{'A', 1}, {'B', 0}, {'C', 1}};
    const std::vector<std::pair<float, char>> cases = {{0.0f, 'A'}, {0.5f, 'A'}, {0.51f, 'C'}, {1.0f, 'C'}};
    for (const auto& [value, expected] : cases) {
        Script({value});
        EXPECT_EQ(RandomUtilities::GetWeightedRandomItem(table), expected) << value;
    }
    EXPECT_EQ(RandomUtilities::GetWeightedRandomItem(WeightedTable<int>{}), 0);
    EXPECT_THROW(RandomUtilities::GetWeightedRandomItem(WeightedTable<int>{{1, -1.0f}}),
                 std::invalid_argument);
}

TEST_F(CosmeticRandomTest, FiftyFiftyIncludesTheMidpoint) {
    Script({0.5f, 0.50001f});
    EXPECT_TRUE(RandomUtilities::FiftyFifty());
    EXPECT_FALSE(RandomUtilities::FiftyFifty());
}

TEST_F(CosmeticRandomTest, AntiCacheAddressAppendsTwoSevenDigitNumbers) {
    Script({}, {1234567, 7654321});
    EXPECT_EQ(RandomUtilities::URLAntiCacheRandomizer("https://example.org/page"),
              "https://example.org/page?p=12345677654321");
}

TEST(CoinDirectionTest, DrawsRangeSignRangeSignInThatOrder) {
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.0, 0.0, 0.9999999, 0.5}));
    EXPECT_EQ(game::DesignValues::Crate::RandomCoinDirection(), (engine::Vector3{-50, 199, 0}));
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 4u);
}

TEST(CoinDirectionTest, NeverNearlyStraightOrFlat) {
    game::ScopedSharedRandom scoped(SeededRandom(4242));
    for (int i = 0; i < 5000; ++i) {
        const engine::Vector3 direction = game::DesignValues::Crate::RandomCoinDirection();
        ASSERT_GE(std::abs(direction.x), 50.0f);
        ASSERT_LT(std::abs(direction.x), 200.0f);
        ASSERT_GE(std::abs(direction.y), 20.0f);
        ASSERT_EQ(direction.z, 0.0f);
    }
}

TEST(VectorExtensionsTest, BoundsIncludeLowerAndExcludeUpper) {
    using game::Vector2Int;
    const Vector2Int from{0, 0}, to{3, 2};
    const std::vector<std::tuple<Vector2Int, bool>> cases = {
        {{0, 0}, true}, {{2, 1}, true}, {{3, 1}, false}, {{2, 2}, false}, {{-1, 0}, false}};
    for (const auto& [point, inside] : cases) {
        EXPECT_EQ(game::VectorExtensions::IsWithinBounds(point, from, to), inside) << point;
    }
}

TEST(VectorExtensionsTest, QuarterTurnsAreInversesAndFourMakeAWhole) {
    using game::VectorExtensions;
    const game::Vector2Int right{1, 0};
    EXPECT_EQ(VectorExtensions::RotateCW(right), (game::Vector2Int{0, -1}));
    EXPECT_EQ(VectorExtensions::RotateCCW(right), (game::Vector2Int{0, 1}));
    const game::Vector2Int v{3, -7};
    EXPECT_EQ(VectorExtensions::RotateCCW(VectorExtensions::RotateCW(v)), v);
    EXPECT_EQ(VectorExtensions::RotateCW(
                  VectorExtensions::RotateCW(VectorExtensions::RotateCW(VectorExtensions::RotateCW(v)))),
              v);
}

} // namespace
