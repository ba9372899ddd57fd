#include "game/progression/ShopItemInventory.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using game::ShopItem;
using game::ShopItemInventory;

TEST(ShopItemInventoryTest, KindsHaveTheirSizes) {
    EXPECT_EQ(ShopItemInventory::Storefronts().size(), 5u);
    EXPECT_EQ(ShopItemInventory::Characters().size(), 30u);
    EXPECT_EQ(ShopItemInventory::Hats().size(), 30u);
    EXPECT_EQ(ShopItemInventory::Critters().size(), 10u);
    EXPECT_EQ(ShopItemInventory::Treasures().size(), 11u);
}

TEST(ShopItemInventoryTest, NoneHasNoEntry) {
    EXPECT_EQ(ShopItemInventory::GetHat(game::Hat::None), nullptr);
    EXPECT_EQ(ShopItemInventory::GetCritter(game::Critter::None), nullptr);
}

TEST(ShopItemInventoryTest, EveryCharacterAndHatHasExactlyOneEntry) {
    for (int i = 0; i < game::PlayableCharacterCount; ++i) {
        const auto value = static_cast<game::PlayableCharacter>(i);
        const ShopItem* item = ShopItemInventory::GetCharacter(value);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->Name, "ShopItem/PlayableCharacter." + std::string(game::ToString(value)));
        EXPECT_EQ(item->Description, "");
    }
    std::set<int> hats;
    for (const auto& item : ShopItemInventory::Hats()) {
        hats.insert(static_cast<int>(std::get<game::Hat>(item.MetaData)));
    }
    EXPECT_EQ(hats.size(), 30u);
    EXPECT_EQ(hats.count(static_cast<int>(game::Hat::None)), 0u);
}

// Entries picked across the catalogue: position in shop order, term, cost and lock.
struct EntryCase {
    std::string kind;
    std::size_t position;
    std::string name;
    std::string description;
    std::int32_t cost;
    bool locked;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopEntryTest : public testing::TestWithParam<EntryCase> {};

std::span<const ShopItem> KindOf(const std::string& kind) {
    if (kind == "storefront") {
        return ShopItemInventory::Storefronts();
    }
    if (kind == "character") {
        return ShopItemInventory::Characters();
    }
    if (kind == "hat") {
        return ShopItemInventory::Hats();
    }
    if (kind == "critter") {
        return ShopItemInventory::Critters();
    }
    return ShopItemInventory::Treasures();
}

TEST_P(ShopEntryTest, EntryStandsWhereTheShopListsIt) {
    const auto& c = GetParam();
    const ShopItem& item = KindOf(c.kind)[c.position];
    EXPECT_EQ(item.Name, c.name);
    EXPECT_EQ(item.Description, c.description);
    EXPECT_EQ(item.Cost, c.cost);
    EXPECT_EQ(item.LockedOnStart, c.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShopEntryTest,
    testing::Values(
        EntryCase{"storefront", 0, "Shop/Shop.Characters", "Shop/Shop.Characters_Desc", 0, false},
        EntryCase{"storefront", 4, "Shop/Shop.Library", "Shop/Shop.Library_Desc", 0, false},
        EntryCase{"character", 0, "ShopItem/PlayableCharacter.Tuskar", "", 0, false},
        EntryCase{"character", 10, "ShopItem/PlayableCharacter.TuskarWrestler", "", 500, false},
        EntryCase{"character", 20, "ShopItem/PlayableCharacter.KestrelKnight", "", 750, false},
        EntryCase{"character", 21, "ShopItem/PlayableCharacter.TuskarFlux", "", 1000, true},
        EntryCase{"character", 29, "ShopItem/PlayableCharacter.KestrelFlux", "", 1500, true},
        EntryCase{"hat", 0, "ShopItem/Hat.Sailor", "", 150, false},
        EntryCase{"hat", 14, "ShopItem/Hat.Fox", "", 250, false},
        EntryCase{"hat", 15, "ShopItem/Hat.GreenSkull", "", 500, true},
        EntryCase{"hat", 29, "ShopItem/Hat.Wobbo", "", 750, true},
        EntryCase{"critter", 0, "ShopItem/Critter.Mantis", "ShopItem/Critter.Mantis_Desc", 0, false},
        EntryCase{"critter", 4, "ShopItem/Critter.Blocky", "ShopItem/Critter.Blocky_Desc", 0, false},
        EntryCase{"critter", 5, "ShopItem/Critter.GrumpyBall", "ShopItem/Critter.GrumpyBall_Desc", 0, true},
        EntryCase{"treasure", 3, "ShopItem/Treasure.ChestOHats", "ShopItem/Treasure.ChestOHats_Desc", 0,
                  false},
        EntryCase{"treasure", 5, "ShopItem/Treasure.KeyRing", "ShopItem/Treasure.KeyRing_Desc", 0, false}));

TEST(ShopItemInventoryTest, LookupsFindTheEntryOfTheValue) {
    const ShopItem* flux = ShopItemInventory::GetCharacter(game::PlayableCharacter::TuskarFlux);
    ASSERT_NE(flux, nullptr);
    EXPECT_EQ(flux, &ShopItemInventory::Characters()[21]);
    EXPECT_EQ(ShopItemInventory::GetTreasure(game::Treasure::ChestOHats), &ShopItemInventory::Treasures()[3]);
    EXPECT_EQ(ShopItemInventory::GetTreasure(game::Treasure::KeyRing), &ShopItemInventory::Treasures()[5]);
}

TEST(ShopItemInventoryTest, TwoCrittersCarryTheNumberThree) {
    for (const auto& item : ShopItemInventory::Critters()) {
        const auto critter = std::get<game::Critter>(item.MetaData);
        const bool carries = critter == game::Critter::Minotaur || critter == game::Critter::DidoDaz;
        EXPECT_EQ(item.DescriptionParams,
                  carries ? std::vector<std::string>{"3"} : std::vector<std::string>{})
            << item.Name;
    }
}

} // namespace
