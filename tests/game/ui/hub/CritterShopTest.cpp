/*
 * Checks the critter page of the hub against the profile: which critters are caught, how many
 * slots are owned and what sits in them. Catch and Equip write this state before the page or the
 * slot function under test reads it. The page tests then act through focus and taps, and compare
 * the slots, the marks on the tiles and the sounds started. Tests that tap first bring the page
 * into view with GoToPage.
 */
#include "HubFixture.h"

#include "engine/ui/Selectable.h"
#include "game/ui/hub/QCritterSelect.h"

#include <array>

namespace {

using game::Critter;
using game::QCritterSelect;
using game::Treasure;
using hub_test::HubTest;
using hub_test::PlayerManager;
using hub_test::Shop;

// Short names let the slot tables below read as rows; the underscore is an empty slot.
constexpr Critter A = Critter::Mantis;
constexpr Critter B = Critter::InkEye;
constexpr Critter C = Critter::Minotaur;
constexpr Critter _ = Critter::None;

// Writes the profile directly, so no coins are spent and no popup appears. The last argument is
// the number of slots owned, not the number filled.
void Catch(PlayerManager& profile, std::initializer_list<Critter> critters, int slots) {
    for (Critter c : critters) {
        profile.UnlockedCritters.Set(static_cast<int>(c), true);
    }
    profile.CritterSlots = slots;
}

// Sets the three slots as given, without checking that a critter is caught or a slot owned;
// callers use this to build gaps and odd records.
void Equip(PlayerManager& profile, std::array<Critter, 3> slots) {
    for (int s = 0; s < 3; ++s) {
        profile.activeCritters[static_cast<std::size_t>(s)] = slots[static_cast<std::size_t>(s)];
    }
}

// Reads through the profile's getter and not the raw array, so a comparison sees what other
// callers see.
std::array<Critter, 3> Slots() {
    return {PlayerManager::GetCritterInSlot(0), PlayerManager::GetCritterInSlot(1), PlayerManager::GetCritterInSlot(2)};
}

class CritterShopTest : public HubTest {
protected:
    QCritterSelect& Page() { return Find<QCritterSelect>(); }
    // Looks the tile up by its critter, so a test needs no knowledge of tile order, and scrolls to
    // i / (n - 1): the third of five tiles lies at 2 / 4 = 0.5. The page needs at least two tiles.
    // A critter without a tile leaves the position alone, and the final assertion then reports it.
    void Focus(Critter critter) {
        QCritterSelect& page = Page();
        for (std::size_t i = 0; i < page.currentCritters.size(); ++i) {
            if (std::get<Critter>(page.currentCritters[i]->MetaData) == critter) {
                page.setNormalizedPosition(static_cast<float>(i) / static_cast<float>(page.currentItemCount() - 1));
            }
        }
        Step(10);
        ASSERT_EQ(page.currentSelected, critter);
    }
    // Adds up tagged children, not tiles, so a tile that was marked twice counts as two and a
    // leftover mark shows up in the total.
    static int MarkedTiles(const QCritterSelect& page) {
        int marked = 0;
        for (const auto& tile : page.content) {
            for (int i = 0; tile && i < tile->transform().childCount(); ++i) {
                marked += tile->transform().GetChild(i)->gameObject().CompareTag(game::QHUBScrollArea::EquippedIconTag);
            }
        }
        return marked;
    }
};

// Removing A from {A, B, C} leaves a hole in slot 0, and closing it must keep B before C. Rows
// that take out nothing start with holes already in the record: in {_, _, C} the critter moves two
// places in one call.
TEST_F(CritterShopTest, TakingACritterOutClosesTheGapsBeforeTheOthers) {
    struct Case {
        std::array<Critter, 3> before;
        Critter taken;
        std::array<Critter, 3> after;
    };
    const Case cases[] = {
        {{A, B, C}, A, {B, C, _}},
        {{A, B, C}, B, {A, C, _}},
        {{A, B, C}, C, {A, B, _}},
        {{_, _, C}, _, {C, _, _}},
        {{A, _, C}, _, {A, C, _}},
    };
    for (const Case& c : cases) {
        // Each row gets a new profile, so nothing of the row before remains. No hub is opened,
        // because closing the gaps works on the profile alone.
        PlayerManager::SetInstance(std::make_shared<PlayerManager>(PlayerManager::WithoutRoster{}));
        PlayerManager& profile = PlayerManager::Instance();
        Catch(profile, {A, B, C}, 3);
        Equip(profile, c.before);
        if (c.taken != _) {
            PlayerManager::UnequipCritter(c.taken);
        }
        QCritterSelect::closeGaps();
        EXPECT_EQ(Slots(), c.after) << "taking " << static_cast<int>(c.taken);
    }
}

TEST_F(CritterShopTest, WithNothingCaughtEveryTileIsUnknownAndNoSlotShows) {
    OpenHub();
    Settle();
    QCritterSelect& page = Page();
    EXPECT_EQ(page.currentItemCount(), 5);
    for (const auto& tile : page.content) {
        EXPECT_EQ(tile->GetComponent<engine::Image>()->color(), (engine::Color{0, 0, 0, 1}));
    }
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "Shop/Shop.Unknown");
    EXPECT_FALSE(Shown(page.equipButton.Get()));
    for (const auto& slot : page.critterSlots) {
        EXPECT_FALSE(Shown(slot.Get()));
    }
}

TEST_F(CritterShopTest, EquippingFillsTheFirstFreeSlotAndFullSlotsShakeInstead) {
    OpenHub([](PlayerManager& profile) {
        // Both critters are caught, but A fills the one slot owned, so B has nowhere to go until A
        // is taken out.
        Catch(profile, {A, B}, 1);
        Equip(profile, {A, _, _});
    });
    Settle();
    GoToPage(Shop::CritterMaster);
    QCritterSelect& page = Page();
    EXPECT_EQ(MarkedTiles(page), 1);
    Focus(B);
    auto* label = page.equipButton->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(label->color(), (engine::Color{0.55f, 0.54f, 0.18f, 1})) << "no slot is free";
    // Kept before the tap, so the test can tell that the slot moves and that it later returns to
    // exactly the same place.
    const engine::Vector3 rest = page.critterSlots[0]->transform().localPosition();
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(Slots(), (std::array<Critter, 3>{A, _, _})) << "nothing changes in the profile";
    Step(6);
    EXPECT_NE(page.critterSlots[0]->transform().localPosition(), rest) << "the slots shake";
    StepRealSeconds(0.45f);
    EXPECT_EQ(page.critterSlots[0]->transform().localPosition(), rest);

    // The same button takes A out and so frees the only slot; B can then go into slot 0.
    Focus(A);
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(Slots(), (std::array<Critter, 3>{_, _, _}));
    EXPECT_EQ(Starts("hubUnequip"), 1);
    Focus(B);
    ASSERT_TRUE(Tap("Equip Button"));
    EXPECT_EQ(Slots(), (std::array<Critter, 3>{B, _, _}));
    EXPECT_EQ(Starts("hubEquip"), 1);
    Step();
    // A single mark shows both that the old one on A is gone and that B has received its own.
    EXPECT_EQ(MarkedTiles(page), 1);
}

TEST_F(CritterShopTest, TheSecondSlotSellsAtExactlySevenHundredAndFifty) {
    struct Case {
        std::uint32_t coins;
        bool sold;
    };
    for (const Case c : {Case{750, true}, Case{749, false}}) {
        // The profile and the current page outlive one pass of the loop, so each case starts from
        // a reset profile and a newly opened hub.
        progression_test::ResetProfileState();
        OpenHub([&](PlayerManager& profile) {
            Catch(profile, {A}, 1);
            profile.CoinCount = c.coins;
        });
        Settle();
        GoToPage(Shop::CritterMaster);
        EXPECT_EQ(Page().critterSlots[1]->costText->text(), "750");
        EXPECT_FALSE(Shown(Page().critterSlots[2].Get())) << "only the next slot to buy shows";
        ASSERT_TRUE(Tap("Slot 1"));
        // One popup serves both the sale and the refusal. The header term tells them apart, and
        // the refusal hides the cancel button because there is nothing to decline.
        auto* popup = game::QGenericConfirmOverlay::Instance.Get();
        ASSERT_TRUE(Shown(popup));
        if (!c.sold) {
            EXPECT_EQ(TermOf(popup->header.Get()), "Popup/CollectMoreNuts");
            EXPECT_FALSE(Shown(popup->cancel.Get()));
            continue;
        }
        EXPECT_EQ(TermOf(popup->header.Get()), "Popup/CritterSlot");
        EXPECT_EQ(ParameterOf(popup->header.Get(), "0"), "750");
        // Gives the popup time to open before its button is tapped.
        StepRealSeconds(0.3f);
        ASSERT_TRUE(Tap("Confirm"));
        EXPECT_EQ(PlayerManager::Instance().CritterSlots, 2);
        // 750 - 750 = 0: the price is taken once and in full.
        EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
        EXPECT_EQ(Starts("hubPurchase"), 1);
        Step(); // the newly shown widget writes its price when it starts
        // Buying the second slot makes the third the next one for sale, so it appears now with its
        // own price.
        EXPECT_TRUE(Shown(Page().critterSlots[2].Get()));
        EXPECT_EQ(Page().critterSlots[2]->costText->text(), "2000");
    }
}

TEST_F(CritterShopTest, AnOccupiedSlotScrollsToItsCritter) {
    OpenHub([](PlayerManager& profile) {
        Catch(profile, {A, B, C}, 2);
        // C sits in slot 0 and A in slot 1. Opening on A therefore shows that the page goes by its
        // tiles, not by slot order, and it leaves the tap on slot 0 a real distance to scroll.
        Equip(profile, {C, A, _});
    });
    Settle();
    GoToPage(Shop::CritterMaster);
    QCritterSelect& page = Page();
    EXPECT_EQ(page.currentSelected, A) << "the page opens on the first equipped critter in catalogue order";
    ASSERT_TRUE(Tap("Slot 0"));
    // The automatic scroll covers one normalised unit per second, so a second is enough from any
    // tile to any other.
    StepRealSeconds(1.0f);
    EXPECT_EQ(page.currentSelected, C);
}

TEST_F(CritterShopTest, AnEquippedCritterWithoutATileGetsNoMarkAndThePageOpensOnTheFirstShownOne) {
    // An edited record: a critter locked on start, caught and equipped without the codex.
    OpenHub([](PlayerManager& profile) {
        Catch(profile, {Critter::GrumpyBall, B}, 2);
        // GrumpyBall comes first in the slots but has no tile in this list. The page must pass
        // over it without failing and use B for both the mark and the opening position.
        Equip(profile, {Critter::GrumpyBall, B, _});
    });
    Settle();
    QCritterSelect& page = Page();
    EXPECT_EQ(page.currentItemCount(), 5);
    EXPECT_EQ(MarkedTiles(page), 1);
    EXPECT_EQ(page.currentSelected, B);
}

TEST_F(CritterShopTest, TheCritterCodexShowsAllTenAndRestoresTheThreeMarks) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 40;
        Catch(profile, {A, B, C}, 3);
        Equip(profile, {A, B, C});
    });
    Settle();
    QCritterSelect& page = Page();
    EXPECT_EQ(MarkedTiles(page), 3);
    // Unlocked while the page is open, so the page itself has to notice and rebuild its tiles.
    // Three marks afterwards mean that none was lost with the old tiles and none was added twice.
    PlayerManager::UnlockTreasure(Treasure::CritterCodex);
    Step(3);
    EXPECT_EQ(page.currentItemCount(), 10);
    EXPECT_EQ(MarkedTiles(page), 3);
}

} // namespace
