#include "game/progression/SpinnerRewards.h"

#include "ProfileFixture.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/ShopItemInventory.h"

#include <functional>
#include <stdexcept>

namespace {

using game::PlayerManager;
using game::SpinnerRewards;
using Item = SpinnerRewards::SpinnerItem;
using progression_test::ProfileTest;

// Owns every hat or character that is sold from the start.
void OwnEveryUnlockedHat() {
    for (const auto& entry : game::ShopItemInventory::Hats()) {
        if (!entry.LockedOnStart) {
            PlayerManager::UnlockHat(std::get<game::Hat>(entry.MetaData));
        }
    }
}

void OwnEveryUnlockedCharacter() {
    for (const auto& entry : game::ShopItemInventory::Characters()) {
        if (!entry.LockedOnStart) {
            PlayerManager::UnlockCharacter(std::get<game::PlayableCharacter>(entry.MetaData));
        }
    }
}

// One wheel draw: the table, the profile's state, the uniform draw and the item it must give.
struct WheelCase {
    const char* name;
    std::function<Item()> table;
    bool reviveSeen;
    bool strongbox;
    bool noHatsLeft;
    bool noCharactersLeft;
    double draw;
    Item expected;
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

class WheelDrawTest : public ProfileTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(WheelDrawTest, TheDrawLandsOnTheItemOfItsRunningSum) {
    const auto& c = GetParam();
    PlayerManager::HasSeenReviveThisRound = c.reviveSeen;
    if (c.strongbox) {
        PlayerManager::ForceUnlockTreasure(game::Treasure::Strongbox);
    }
    if (c.noHatsLeft) {
        OwnEveryUnlockedHat();
    }
    if (c.noCharactersLeft) {
        OwnEveryUnlockedCharacter();
    }
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({c.draw}));
    EXPECT_EQ(c.table(), c.expected);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 1u);
}

const auto kTier1 = &SpinnerRewards::GetItemForEndOfRoundSpinTier1;
const auto kTier2 = &SpinnerRewards::GetItemForEndOfRoundSpinTier2;
const auto kTier3 = &SpinnerRewards::GetItemForEndOfRoundSpinTier3;
const auto kBuy = &SpinnerRewards::GetItemForBuySpin;
const auto kEarn = &SpinnerRewards::GetItemForEarnSpin;

INSTANTIATE_TEST_SUITE_P(
    Wheel, WheelDrawTest,
    testing::Values(
        // Tier 1 sums 0.4, 0.7, 0.95, 1.0 and 1.05 with a revive possible.
        WheelCase{"Tier1Start", kTier1, false, false, false, false, 0.0, Item::Coin5},
        WheelCase{"Tier1Coin10", kTier1, false, false, false, false, 0.5 / 1.05, Item::Coin10},
        WheelCase{"Tier1Revive", kTier1, false, false, false, false, 0.99, Item::Revive},
        WheelCase{"Tier1AfterARevive", kTier1, true, false, false, false, 0.99, Item::Coin25},
        WheelCase{"Tier2Top", kTier2, false, false, false, false, 0.999, Item::Revive},
        WheelCase{"Tier2TopAfterARevive", kTier2, true, false, false, false, 0.999, Item::Coin50},
        WheelCase{"Tier3Coin75", kTier3, true, false, false, false, 0.97, Item::Coin75},
        WheelCase{"Tier3NoCoin5", kTier3, false, false, false, false, 0.0, Item::Coin10},
        // The bought spin: a kind that has nothing left is left out, even for a draw of exactly 0.
        WheelCase{"BuyHat", kBuy, false, false, false, false, 0.69, Item::Hat},
        WheelCase{"BuyCharacter", kBuy, false, false, false, false, 0.71, Item::Character},
        WheelCase{"BuyNoHatsLeft", kBuy, false, false, true, false, 0.0, Item::Character},
        WheelCase{"BuyNoCharactersLeft", kBuy, false, false, false, true, 0.99, Item::Hat},
        // The earned spin: sums 0.1, 0.15, then the coin rows by Strongbox.
        WheelCase{"EarnCoin25", kEarn, false, false, false, false, 0.2, Item::Coin25},
        WheelCase{"EarnTopWithoutStrongbox", kEarn, false, false, false, false, 0.999, Item::Coin100},
        WheelCase{"EarnStrongboxCoin50", kEarn, false, true, false, false, 0.2, Item::Coin50},
        WheelCase{"EarnTopWithStrongbox", kEarn, false, true, false, false, 0.999, Item::Coin200},
        WheelCase{"EarnNothingToWin", kEarn, false, false, true, true, 0.0, Item::Coin25}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, LockedHatsRemainOnlyWithChestOHats) {
    EXPECT_EQ(SpinnerRewards::RemainingHats().size(), 15u);
    OwnEveryUnlockedHat();
    // Fifteen hats are still unowned, but none of them can be won yet.
    EXPECT_EQ(PlayerManager::NumberOfUnlockedHats(), 16);
    EXPECT_TRUE(SpinnerRewards::RemainingHats().empty());
    EXPECT_FALSE(SpinnerRewards::AnyHatsRemaining());
    PlayerManager::ForceUnlockTreasure(game::Treasure::ChestOHats);
    const auto remaining = SpinnerRewards::RemainingHats();
    ASSERT_EQ(remaining.size(), 15u);
    EXPECT_EQ(remaining.front(), static_cast<int>(game::Hat::AnglerFish));
    EXPECT_TRUE(std::is_sorted(remaining.begin(), remaining.end()));
}

TEST_F(ProfileTest, LockedCharactersRemainOnlyWithGlitchChip) {
    const auto remaining = SpinnerRewards::RemainingCharacters();
    EXPECT_EQ(remaining.size(), 20u);
    EXPECT_EQ(
        std::count(remaining.begin(), remaining.end(), static_cast<int>(game::PlayableCharacter::Tuskar)), 0);
    PlayerManager::ForceUnlockTreasure(game::Treasure::GlitchChip);
    EXPECT_EQ(SpinnerRewards::RemainingCharacters().size(), 29u);
}

TEST_F(ProfileTest, AShortStoredHatSetCountsItsMissingHatsAsUnowned) {
    Profile().UnlockedHats = game::BitArray(3, true);
    PlayerManager::ForceUnlockTreasure(game::Treasure::ChestOHats);
    EXPECT_EQ(SpinnerRewards::RemainingHats().size(), 28u);
}

TEST_F(ProfileTest, RandomLockedPicksDrawFromTheGivenList) {
    const std::vector<int> one{static_cast<int>(game::Hat::Fox)};
    {
        game::ScopedSharedRandom random(game::SeededRandom::Scripted({}));
        EXPECT_EQ(SpinnerRewards::GetRandomLockedHat(&one), game::Hat::Fox); // one entry: no draw
    }
    const std::vector<int> three{3, 11, 29};
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({0.7}));
    EXPECT_EQ(SpinnerRewards::GetRandomLockedCharacter(&three), game::PlayableCharacter::DashelIceSkater);
}

TEST_F(ProfileTest, NothingLeftToWinFailsWithItsMessage) {
    const std::vector<int> none;
    EXPECT_FALSE(SpinnerRewards::AnyHatsRemaining(&none));
    EXPECT_FALSE(SpinnerRewards::AnyCharactersRemaining(&none));
    try {
        SpinnerRewards::GetRandomLockedHat(&none);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "no more remaining Hats");
    }
    try {
        SpinnerRewards::GetRandomLockedCharacter(&none);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "no more remaining Characters");
    }
    OwnEveryUnlockedHat();
    EXPECT_THROW(SpinnerRewards::GetRandomLockedHat(), std::out_of_range);
}

} // namespace
