/*
 * Exercises the character page and the hat page: buying, equipping, the marks on the tiles and the
 * rebuild after a treasure is unlocked. A test usually focuses a tile, presses a button, and
 * compares the profile with what the page shows and which sounds were started. The helpers take
 * the base class QHUBScrollArea, so they serve both pages. Coins, stars and owned items are set
 * before the hub starts.
 */
#include "HubFixture.h"

#include "engine/ui/Selectable.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/QCharacterSelect.h"
#include "game/ui/hub/QHatSelect.h"

namespace {

using game::Hat;
using game::PlayableCharacter;
using game::QCharacterSelect;
using game::QHatSelect;
using game::QHUBScrollArea;
using game::Treasure;
using hub_test::HubTest;
using hub_test::PlayerManager;
using hub_test::Shop;

constexpr engine::Color kBlack{0, 0, 0, 1};

class ShopsTest : public HubTest {
protected:
    // Focuses tile `index` of a page and lets the focus settle.
    void Focus(QHUBScrollArea& page, int index) {
        // Tile 1 of 30 lies at 1 / 29. The division needs a page with at least two tiles.
        page.setNormalizedPosition(static_cast<float>(index) / static_cast<float>(page.currentItemCount() - 1));
        Step(10);
        ASSERT_EQ(page.getIndex(), index);
    }
    // Counts the marks on one tile, so a tile that was marked twice gives 2.
    static int Marks(const engine::GameObject& tile) {
        int marks = 0;
        for (int i = 0; i < tile.transform().childCount(); ++i) {
            marks += tile.transform().GetChild(i)->gameObject().CompareTag(QHUBScrollArea::EquippedIconTag) ? 1 : 0;
        }
        return marks;
    }
    // Counts tiles and not marks, so a doubled mark still counts once here; use Marks to catch
    // that. Empty references are skipped.
    static int MarkedTiles(const QHUBScrollArea& page) {
        int marked = 0;
        for (const auto& tile : page.content) {
            marked += tile && Marks(*tile) > 0 ? 1 : 0;
        }
        return marked;
    }
    static engine::Button& ButtonOf(const engine::Ref<engine::RectTransform>& rect) {
        return *rect->GetComponent<engine::Button>();
    }
};

TEST_F(ShopsTest, APurchasePlaysItsEffectThenEquipsWithoutASecondSoundAndThePlainEquipSoundsAgain) {
    OpenHub([](PlayerManager& profile) { profile.CoinCount = 300; });
    Settle();
    auto& page = Find<QCharacterSelect>();
    EXPECT_EQ(Marks(*page.content[0]), 1) << "the equipped Tuskar is marked a frame after the start";
    Focus(page, 1); // Thornel, 200
    ASSERT_TRUE(Shown(page.buyButton.Get()));
    EXPECT_EQ(page.buyButton->GetComponentInChildren<engine::Text>()->text(), "200");
    ASSERT_TRUE(Tap("Buy Button"));
    EXPECT_TRUE(PlayerManager::IsCharacterUnlocked(PlayableCharacter::Thornel));
    // The purchase also equips: one tap unlocks the character and makes it the active one.
    EXPECT_EQ(PlayerManager::ActiveCharacter(), PlayableCharacter::Thornel);
    // 300 - 200 = 100.
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 100u);
    EXPECT_EQ(Starts("hubPurchase"), 1);
    EXPECT_EQ(Starts("hubEquip"), 0) << "the purchase sound stands for the equip";
    // Found by the name that a copy of the prefab carries.
    const engine::GameObject* burst = engine::GameObject::Find("HubBurst(Clone)");
    ASSERT_NE(burst, nullptr) << "the purchase burst";
    EXPECT_EQ(burst->transform().parent(), &Hub().transform()) << "off the tile, on the hub's canvas";
    EXPECT_GT(burst->transform().position().y, page.content[1]->transform().position().y)
        << "145 units above the character";
    EXPECT_EQ(Marks(*page.content[1]), 1);
    EXPECT_EQ(Marks(*page.content[0]), 0);
    EXPECT_FALSE(Shown(page.buyButton.Get()));
    EXPECT_EQ(TermOf(page.equipButton->GetComponentInChildren<engine::Text>()), "Shop/Shop.Equipped");
    EXPECT_FALSE(ButtonOf(page.equipButton).interactable());

    Focus(page, 0);
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(PlayerManager::ActiveCharacter(), PlayableCharacter::Tuskar);
    // The total is exactly one, so this equip made the sound and the purchase before it did not.
    EXPECT_EQ(Starts("hubEquip"), 1);
    EXPECT_EQ(MarkedTiles(page), 1);
}

TEST_F(ShopsTest, TheExactPriceBuysAndOneNutLessDoesNotEvenOnAStaleButton) {
    struct Case {
        std::uint32_t coins;
        bool bought;
    };
    for (const Case c : {Case{200, true}, Case{199, false}}) {
        // The profile outlasts a pass of the loop; without the reset, Thornel would still be
        // unlocked in the second case.
        progression_test::ResetProfileState();
        OpenHub([&](PlayerManager& profile) { profile.CoinCount = c.coins; });
        Settle();
        auto& page = Find<QCharacterSelect>();
        Focus(page, 1);
        EXPECT_EQ(ButtonOf(page.buyButton).interactable(), c.bought) << c.coins;
        // Calls the method directly, so the price check has to be in the purchase and not just in
        // the button. With 199 coins nothing is unlocked and nothing is taken.
        page.Buy(); // pressed whatever the button shows
        EXPECT_EQ(PlayerManager::IsCharacterUnlocked(PlayableCharacter::Thornel), c.bought) << c.coins;
        EXPECT_EQ(PlayerManager::Instance().CoinCount, c.bought ? 0u : c.coins);
    }
}

TEST_F(ShopsTest, LockedCharactersAreUnknownSilhouettesUntilTheGlitchChipRevealsThem) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 42;
        profile.CoinCount = 2000;
    });
    Settle();
    auto& page = Find<QCharacterSelect>();
    constexpr int kFlux = 21; // TuskarFlux, the first locked one
    ASSERT_EQ(page.currentItemCount(), 30);
    EXPECT_EQ(page.content[kFlux]->GetComponent<engine::Image>()->color(), kBlack);
    // The tile just before must have its colours, which fixes the exact place where the locked
    // ones begin.
    EXPECT_NE(page.content[kFlux - 1]->GetComponent<engine::Image>()->color(), kBlack);
    // The hub does not open on the characters when there is a treasure to collect, so the page is
    // brought into view before its buttons are checked.
    GoToPage(Shop::Characters);
    Focus(page, kFlux);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "Shop/Shop.Unknown");
    EXPECT_FALSE(Shown(page.buyButton.Get()));
    ASSERT_TRUE(Shown(page.equipButton.Get()));
    EXPECT_FALSE(ButtonOf(page.equipButton).interactable());
    EXPECT_EQ(page.equipButton->GetComponentInChildren<engine::Text>()->text(), "???");

    PlayerManager::UnlockTreasure(Treasure::GlitchChip);
    Step(3);
    // The locked characters already had tiles, so the rebuild changes how they look and not how
    // many there are.
    ASSERT_EQ(page.currentItemCount(), 30);
    EXPECT_NE(page.content[kFlux]->GetComponent<engine::Image>()->color(), kBlack);
    EXPECT_EQ(MarkedTiles(page), 1) << "the rebuild marks the equipped character again";
    // Focused again because the rebuild may place the page elsewhere.
    Focus(page, kFlux);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "ShopItem/PlayableCharacter.TuskarFlux");
    ASSERT_TRUE(Shown(page.buyButton.Get()));
    EXPECT_EQ(page.buyButton->GetComponentInChildren<engine::Text>()->text(), "1000");
}

TEST_F(ShopsTest, ABareHeadStartsUnmarkedAndEquippingTheWornHatTakesItOff) {
    OpenHub([](PlayerManager& profile) { profile.UnlockedHats.Set(static_cast<int>(Hat::Sailor), true); });
    Settle();
    GoToPage(Shop::Haberdashery);
    auto& page = Find<QHatSelect>();
    // Index 0 is merely the starting place. No hat is worn, so no tile may be marked even though
    // one has the focus.
    EXPECT_EQ(page.getIndex(), 0);
    EXPECT_EQ(MarkedTiles(page), 0);
    Focus(page, 0); // Sailor
    EXPECT_EQ(TermOf(page.equipButton->GetComponentInChildren<engine::Text>()), "Shop/Shop.Equip");
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(PlayerManager::CurrentEquippedHat(), Hat::Sailor);
    EXPECT_EQ(MarkedTiles(page), 1);
    EXPECT_EQ(TermOf(page.equipButton->GetComponentInChildren<engine::Text>()), "Shop/Shop.Unequip");
    // The same button now takes the hat off, since the focused hat is the one worn.
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(PlayerManager::CurrentEquippedHat(), Hat::None);
    EXPECT_EQ(Starts("hubUnequip"), 1);
    Step();
    EXPECT_EQ(MarkedTiles(page), 0);
    // The stored flag must change along with the visible mark, or the two would disagree about the
    // tile.
    EXPECT_FALSE(page.currentEquipped[0]);
}

TEST_F(ShopsTest, TheChestOHatsAddsTheFifteenHiddenHats) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 40;
        profile.UnlockedHats.Set(static_cast<int>(Hat::Fox), true);
        profile.equippedHat = Hat::Fox;
    });
    Settle();
    auto& page = Find<QHatSelect>();
    EXPECT_EQ(page.currentItemCount(), 15);
    // Fox is the last of 15 tiles, at position 14 / 14 = 1.
    EXPECT_EQ(page.getIndex(), 14);
    PlayerManager::UnlockTreasure(Treasure::ChestOHats);
    Step(3);
    EXPECT_EQ(page.currentItemCount(), 30);
    // Among 30 tiles the same index lies at 14 / 29, about 0.48. Keeping the old position of 1
    // would have landed on tile 29.
    EXPECT_EQ(page.getIndex(), 14) << "placed again by the equipped hat";
    EXPECT_EQ(MarkedTiles(page), 1);
}

} // namespace
