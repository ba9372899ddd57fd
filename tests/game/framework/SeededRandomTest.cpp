#include "game/framework/SeededRandom.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::SeededRandom;

struct DrawCase {
    std::string name;
    std::vector<double> script;
    std::function<double(SeededRandom&)> call;
    double expected;
    std::uint64_t draws;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class SeededRandomDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SeededRandomDraws, ReturnsItsValueAfterExactlyItsDraws) {
    const DrawCase& c = GetParam();
    SeededRandom random = SeededRandom::Scripted(c.script);
    EXPECT_EQ(c.call(random), c.expected);
    EXPECT_EQ(random.Draws(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SeededRandomDraws,
    ::testing::Values(
        DrawCase{"WidthOneTakesMinWithoutDrawing", {}, [](SeededRandom& r) { return r.Next(5, 6); }, 5, 0},
        DrawCase{"WidthZeroTakesMinWithoutDrawing", {}, [](SeededRandom& r) { return r.Next(5, 5); }, 5, 0},
        DrawCase{"WidthTwoDraws", {0.5}, [](SeededRandom& r) { return r.Next(5, 7); }, 6, 1},
        DrawCase{"RangeTruncatesTowardMin", {0.999999}, [](SeededRandom& r) { return r.Next(-3, 3); }, 2, 1},
        DrawCase{"NegativeRangeStartsAtMin", {0.0}, [](SeededRandom& r) { return r.Next(-3, 3); }, -3, 1},
        DrawCase{"FullIntRangeStaysBelowMax",
                 {0.9999999999999999},
                 [](SeededRandom& r) { return r.Next(INT_MIN, INT_MAX); },
                 INT_MAX - 1,
                 1},
        DrawCase{"MaxZeroStillDraws", {0.7}, [](SeededRandom& r) { return r.Next(0); }, 0, 1},
        DrawCase{"MaxIsExcluded", {0.9999999999999999}, [](SeededRandom& r) { return r.Next(10); }, 9, 1},
        DrawCase{"PlainNextStaysBelowIntMax",
                 {0.9999999999999999},
                 [](SeededRandom& r) { return r.Next(); },
                 2147483646,
                 1},
        DrawCase{"DoubleIsTheDraw", {0.25}, [](SeededRandom& r) { return r.NextDouble(); }, 0.25, 1}),
    [](const auto& info) { return info.param.name; });

TEST(SeededRandomTest, BadBoundsThrowWithoutDrawing) {
    SeededRandom random = SeededRandom::Scripted({0.5});
    EXPECT_THROW(random.Next(-1), std::invalid_argument);
    EXPECT_THROW(random.Next(3, 2), std::invalid_argument);
    EXPECT_EQ(random.Draws(), 0u);
}

TEST(SeededRandomTest, ScriptedSourceRejectsValuesOutsideUnitRangeAndRunningOut) {
    EXPECT_THROW(SeededRandom::Scripted({1.0}), std::invalid_argument);
    EXPECT_THROW(SeededRandom::Scripted({-0.1}), std::invalid_argument);
    SeededRandom random = SeededRandom::Scripted({0.1});
    random.NextDouble();
    EXPECT_THROW(random.NextDouble(), std::logic_error);
}

TEST(SeededRandomTest, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
    SeededRandom a(12345), b(12345), c(12346);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.NextDouble();
        ASSERT_EQ(x, b.NextDouble());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        differs = differs || x != c.NextDouble();
    }
    EXPECT_TRUE(differs);
}

// The 64-bit Mersenne twister's 10000th output for its default seed is fixed by the C++ standard, so a
// world seed reproduces on every compiler and library.
TEST(SeededRandomTest, SequenceIsTheStandardTwisterOnEveryPlatform) {
    game::MersenneDoubleSource source(5489u);
    for (int i = 0; i < 9999; ++i) {
        source.NextUnit();
    }
    const std::uint64_t tenThousandth = 9981545732273789042ull;
    EXPECT_EQ(source.NextUnit(), static_cast<double>(tenThousandth >> 11) / 9007199254740992.0);
}

TEST(SeededRandomTest, BoundedDrawsAreUniform) {
    SeededRandom random(7);
    std::vector<int> counts(3, 0);
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Next(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, kDraws / 3, kDraws / 30);
    }
}

} // namespace
