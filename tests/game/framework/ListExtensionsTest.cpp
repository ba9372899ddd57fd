/*
 * Checks the list, enum and text helpers, mostly with tables of inputs and results. Random helpers
 * run on a scripted sequence, so the chosen element and the number of draws are both exact.
 * ScopedSharedRandom swaps the shared generator for the length of a scope, which is how helpers
 * that take no generator are tested. Draw counts matter because an extra draw would shift every
 * later result of a seeded sequence.
 */
#include "game/framework/ListExtensions.h"

#include "engine/core/Log.h"
#include "game/framework/EnumUtilities.h"
#include "game/framework/Utilities.h"
#include "game/progression/CatalogueTypes.h"
#include "game/world/Environment.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using game::EnumUtilities;
using game::ListExtensions;
using game::SeededRandom;

// Offers the GetLength form of a grid, so the same cases can run against it and against nested
// vectors.
struct FixedGrid {
    int width;
    int height;
    int GetLength(int dimension) const { return dimension == 0 ? width : height; }
};

// Indices run from 0 up to but not including the size: in a 300 by 60 grid (299, 59) is inside,
// while 300, 60 and -1 are outside.
TEST(ListExtensionsTest, ContainsIndiciesTestsBothDimensions) {
    const FixedGrid grid{300, 60};
    const std::vector<std::vector<int>> columns(300, std::vector<int>(60));
    const std::vector<std::tuple<int, int, bool>> cases = {{0, 0, true},   {299, 59, true}, {300, 0, false},
                                                           {0, 60, false}, {-1, 5, false},  {5, -1, false}};
    for (const auto& [x, y, inside] : cases) {
        EXPECT_EQ(ListExtensions::ContainsIndicies(grid, x, y), inside) << x << "," << y;
        EXPECT_EQ(ListExtensions::ContainsIndicies(columns, x, y), inside) << x << "," << y;
    }
}

// The index is the draw times the size, rounded down: 0.5 * 3 = 1.5 picks index 1, and 0.99 * 2 =
// 1.98 does too. An empty list gives a default value, and neither it nor a single element uses a
// draw.
TEST(ListExtensionsTest, RandomElementDrawsOnlyForTwoOrMore) {
    struct Case {
        std::vector<std::string> list;
        std::vector<double> script;
        std::string expected;
        std::uint64_t draws;
    };
    const std::vector<Case> cases = {{{}, {}, "", 0},
                                     {{"only"}, {}, "only", 0},
                                     {{"a", "b", "c"}, {0.5}, "b", 1},
                                     {{"a", "b"}, {0.99}, "b", 1}};
    for (const Case& c : cases) {
        SeededRandom random = SeededRandom::Scripted(c.script);
        EXPECT_EQ(ListExtensions::RandomElement(c.list, random), c.expected);
        EXPECT_EQ(random.Draws(), c.draws);
    }
    // Without a generator argument the helper draws from the shared one, replaced here by a
    // script.
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.0}));
    EXPECT_EQ(ListExtensions::RandomElement(std::vector<int>{7, 8}), 7);
    EXPECT_EQ(ListExtensions::RandomElement(std::vector<int>{}), 0);
}

TEST(ListExtensionsTest, SearchMapAndCount) {
    const std::vector<int> list = {4, 2, 4, 9};
    EXPECT_EQ(ListExtensions::IndexOf(list, 4), 0);
    EXPECT_EQ(ListExtensions::IndexOf(list, 9), 3);
    EXPECT_EQ(ListExtensions::IndexOf(list, 5), -1);
    EXPECT_TRUE(ListExtensions::Contains(list, 2));
    EXPECT_FALSE(ListExtensions::Contains(list, 3));
    EXPECT_EQ(ListExtensions::Count(list, 4), 2);
    EXPECT_EQ(ListExtensions::Map(list, [](int v) { return std::to_string(v); }),
              (std::vector<std::string>{"4", "2", "4", "9"}));
    // Map keeps the kind of container: an array gives an array of the same length, with the
    // element type the function returns.
    EXPECT_EQ(ListExtensions::Map(std::array<int, 2>{1, 2}, [](int v) { return v * 0.5; }),
              (std::array<double, 2>{0.5, 1.0}));
}

TEST(ListExtensionsTest, ShuffleSwapsFromTheBackWithOneDrawPerStep) {
    std::vector<int> list = {0, 1, 2, 3};
    // n=4: k=0 swaps 0,3; n=3: k=2 stays; n=2: k=0 swaps 0,1.
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.0, 0.99, 0.1}));
    // Each k is the draw times n, rounded down: 0.0 * 4 = 0, 0.99 * 3 = 2 and 0.1 * 2 = 0. The
    // list goes from 0 1 2 3 to 3 1 2 0, stays, and ends as 1 3 2 0.
    ListExtensions::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 3u);

    std::vector<int> single = {5};
    // Becomes the shared generator in place of the outer one, so the count below starts at 0. Its
    // empty script has nothing to give, as a single element needs no draw.
    game::ScopedSharedRandom none(SeededRandom::Scripted({}));
    ListExtensions::Shuffle(single);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 0u);
}

TEST(ListExtensionsTest, ShuffleKeepsEveryElement) {
    game::ScopedSharedRandom scoped(SeededRandom(77));
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) {
        list[static_cast<std::size_t>(i)] = i;
    }
    ListExtensions::Shuffle(list);
    // Sorting a copy and finding 0 to 49 shows that nothing was lost or doubled, whatever order
    // the seed gave.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

TEST(EnumUtilitiesTest, PositionsRoundTripForEveryValue) {
    const auto& hats = EnumUtilities::GetValues<game::Hat>();
    ASSERT_EQ(hats.size(), static_cast<std::size_t>(game::HatCount));
    for (std::size_t i = 0; i < hats.size(); ++i) {
        EXPECT_EQ(EnumUtilities::GetIndex(hats[i]), static_cast<int>(i));
        EXPECT_EQ(EnumUtilities::GetEnum<game::Hat>(static_cast<int>(i)), hats[i]);
        EXPECT_EQ(EnumUtilities::GetEnum<game::Hat>(game::ToString(hats[i])), hats[i]);
    }
    EXPECT_EQ(EnumUtilities::GetIndex(game::Critter::Zudododed), 7);
    EXPECT_EQ(EnumUtilities::GetEnum<game::Hat>(0), game::Hat::None);
    EXPECT_EQ(EnumUtilities::GetIndex(game::Environment::Desert), 0);
    EXPECT_EQ(EnumUtilities::GetEnum<game::Environment>(3), game::Environment::Secret);
    // A value outside the enum gives -1 here, whereas GetEnum throws for a position or a name it
    // does not know.
    EXPECT_EQ(EnumUtilities::GetIndex(static_cast<game::Critter>(40)), -1);
}

TEST(EnumUtilitiesTest, UnknownNamesAndPositionsFailClearly) {
    engine::ScopedLogCapture capture;
    EXPECT_THROW(EnumUtilities::GetEnum<game::Critter>("mantis"), std::invalid_argument);
    // The failed name lookup also logs an error naming the enum and the text, in addition to
    // throwing.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Critter has no value named \"mantis\""));
    EXPECT_THROW(EnumUtilities::GetEnum<game::Treasure>(11), std::out_of_range);
    EXPECT_THROW(EnumUtilities::GetEnum<game::Treasure>(-1), std::out_of_range);
}

TEST(EnumUtilitiesTest, RandomEnumDrawsAPosition) {
    // A draw just under 1 must land on the last value and not one past it.
    game::ScopedSharedRandom scoped(SeededRandom::Scripted({0.9999}));
    EXPECT_EQ(EnumUtilities::RandomEnum<game::Treasure>(), game::Treasure::EnergyDeflector);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u);
}

// The length is a minimum: 7 becomes 007, but 12345 is not cut to three digits. The x is not
// counted in it, and a negative length means no padding.
TEST(UtilitiesTest, FormatTextForCountPadsAndPrefixes) {
    const std::vector<std::tuple<unsigned int, int, bool, std::string>> cases = {{7, 3, true, "x007"},
                                                                                 {7, 3, false, "007"},
                                                                                 {12345, 3, true, "x12345"},
                                                                                 {0, 0, false, "0"},
                                                                                 {42, -2, false, "42"}};
    for (const auto& [count, length, addX, expected] : cases) {
        EXPECT_EQ(game::Utilities::FormatTextForCount(count, length, addX), expected);
    }
}

} // namespace
