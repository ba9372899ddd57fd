#include "game/framework/DesignValues.h"
#include "game/framework/EnumUtilities.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/CatalogueTypes.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace DV = game::DesignValues;
using game::SeededRandom;

// 0.3 is compared as the float 0.30000001192092896, at most.
TEST(CritterRollTest, ChanceOfCritterComparesWithWidenedFloatAndDrawsOnce) {
    const std::vector<std::pair<double, bool>> cases = {
        {0.0, true}, {0.3, true}, {0.30000001192092896, true}, {0.300000012, false}, {0.9, false}};
    for (const auto& [draw, expected] : cases) {
        game::ScopedSharedRandom scoped(SeededRandom::Scripted({draw}));
        EXPECT_EQ(DV::Critter::ChanceOfCritter(), expected) << draw;
        EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u);
    }
}

TEST(CritterRollTest, ChanceOfCritterComesUpThreeTimesInTen) {
    game::ScopedSharedRandom scoped(SeededRandom(123));
    int hits = 0;
    constexpr int kRolls = 20000;
    for (int i = 0; i < kRolls; ++i) {
        hits += DV::Critter::ChanceOfCritter() ? 1 : 0;
    }
    EXPECT_NEAR(hits, kRolls * 3 / 10, kRolls / 50);
}

TEST(TreasureDataTest, EveryCatalogueTreasureIsReachableWithAllStarsAndOthersNever) {
    constexpr int kAllStars = 48;
    for (const game::Treasure treasure : game::EnumUtilities::GetValues<game::Treasure>()) {
        const int stars = DV::TreasureData::GetStarForTreasureUnlock(treasure);
        EXPECT_GT(stars, 0) << game::ToString(treasure);
        EXPECT_LE(stars, kAllStars) << game::ToString(treasure);
    }
    for (const int outside : {-1, 11, 12, INT_MIN, INT_MAX}) {
        EXPECT_EQ(DV::TreasureData::GetStarForTreasureUnlock(static_cast<game::Treasure>(outside)), INT_MAX)
            << outside;
    }
}

} // namespace
