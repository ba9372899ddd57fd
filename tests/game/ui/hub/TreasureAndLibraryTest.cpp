#include "HubFixture.h"

#include "engine/ui/ScrollRect.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "engine/ui/Selectable.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/ui/hub/QCharacterSelect.h"
#include "game/ui/hub/QLibraryView.h"
#include "game/ui/hub/QLockedShop.h"
#include "game/ui/hub/QTreasureSelect.h"

namespace {

using game::PlayableCharacter;
using game::QLibraryView;
using game::QLockedShop;
using game::QMissionView;
using game::QTreasureSelect;
using game::Treasure;
using hub_test::HubTest;
using hub_test::PlayerManager;
using hub_test::Shop;

class TreasureTest : public HubTest {
protected:
    QTreasureSelect& Page() { return Find<QTreasureSelect>(); }
    void Focus(int index) {
        QTreasureSelect& page = Page();
        page.setNormalizedPosition(static_cast<float>(index) / static_cast<float>(page.currentItemCount() - 1));
        Step(10);
        ASSERT_EQ(page.getIndex(), index);
    }
    static QLockedShop* Cover(Shop tab) {
        for (QLockedShop* cover : engine::GameObject::FindObjectsOfType<QLockedShop>(true)) {
            if (cover->tab == tab && !cover->destroyRequested()) {
                return cover;
            }
        }
        return nullptr;
    }
};

TEST_F(TreasureTest, WithFiveStarsEveryTreasureIsBlackAndTheFirstIsUnknownAtSixStars) {
    OpenHub([](PlayerManager& profile) { profile.StarCount = 5; });
    Settle();
    GoToPage(Shop::TreasureTrove);
    QTreasureSelect& page = Page();
    ASSERT_EQ(page.currentItemCount(), 11);
    for (const auto& tile : page.content) {
        EXPECT_EQ(tile->GetComponent<engine::Image>()->color(), (engine::Color{0, 0, 0, 1}));
    }
    EXPECT_EQ(page.getIndex(), 0);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "Shop/Shop.Unknown");
    EXPECT_TRUE(Shown(page.starTilUnlockObject.Get()));
    EXPECT_EQ(page.starTilUnlockText->text(), "6");
    EXPECT_FALSE(Shown(page.collectButton.Get()));
    EXPECT_EQ(TermOf(page.shopTitle.Get()), "Shop/Shop.Broken") << "the scene's title until the hammer";
}

TEST_F(TreasureTest, TheNextTreasureToEarnIsNamedAndTheOneAfterItIsNot) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 8;
        profile.UnlockedTreasure.push_back(Treasure::TitaniumHammer);
    });
    Settle();
    GoToPage(Shop::TreasureTrove);
    QTreasureSelect& page = Page();
    EXPECT_EQ(TermOf(page.shopTitle.Get()), "Shop/Shop.TreasureTrove");
    Focus(1);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "ShopItem/Treasure.ElevatorPass");
    EXPECT_EQ(page.starTilUnlockText->text(), "9");
    EXPECT_EQ(TermOf(page.currentSelectedDesc.Get()), "-");
    Focus(2);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "Shop/Shop.Unknown");
    Focus(0);
    EXPECT_EQ(TermOf(page.currentSelectedText.Get()), "ShopItem/Treasure.TitaniumHammer");
    EXPECT_EQ(TermOf(page.currentSelectedDesc.Get()), "ShopItem/Treasure.TitaniumHammer_Desc");
    EXPECT_FALSE(Shown(page.starTilUnlockObject.Get()));
}

TEST_F(TreasureTest, ACollectionTakesAboutASecondAndUnlocksAtItsEnd) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 12;
        profile.UnlockedTreasure.push_back(Treasure::TitaniumHammer);
    });
    Settle();
    QTreasureSelect& page = Page();
    EXPECT_EQ(page.getIndex(), 1) << "the page opens on the first collectable treasure";
    EXPECT_EQ(TermOf(page.currentSelectedDesc.Get()), "Shop/Shop.Unknown");
    ASSERT_TRUE(Shown(page.collectButton.Get()));
    page.Collect();
    EXPECT_FALSE(page.collectButton->GetComponent<engine::Button>()->interactable());
    StepRealSeconds(1.0f);
    EXPECT_FALSE(PlayerManager::HasTreasure(Treasure::ElevatorPass));
    EXPECT_EQ(Starts("hubCollectBuildup"), 1);
    EXPECT_FALSE(Shown(page.collectButton.Get())) << "the button has shrunk away";
    StepRealSeconds(0.2f);
    EXPECT_TRUE(PlayerManager::HasTreasure(Treasure::ElevatorPass));
    EXPECT_EQ(Starts("hubCollect"), 1);
    EXPECT_EQ(page.content[1]->GetComponent<engine::Image>()->color(), engine::Color::White());
    Focus(2);
    EXPECT_TRUE(Shown(page.collectButton.Get())) << "the next collectable one offers its button";
    EXPECT_TRUE(page.collectButton->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(page.collectButton->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(TreasureTest, ACoverOffersItsRepairOnceItsKeyArrivesAndARepairOutlivesAReload) {
    OpenHub([](PlayerManager& profile) { profile.StarCount = 3; });
    Settle();
    QLockedShop* cover = Cover(Shop::TreasureTrove);
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(Shown(cover->repairButton.Get()));
    EXPECT_FALSE(Shown(cover->descriptionText.Get()));

    PlayerManager::Instance().StarCount = 6;
    PlayerManager::UnlockTreasure(Treasure::TitaniumHammer);
    EXPECT_TRUE(Shown(cover->repairButton.Get()));
    EXPECT_EQ(TermOf(cover->descriptionText.Get()), "Shop/Shop.TreasureTrove_Desc");
    EXPECT_FALSE(Shown(Cover(Shop::Library)->repairButton.Get())) << "the library waits for its wrench";

    GoToPage(Shop::TreasureTrove);
    ASSERT_TRUE(Tap("Repair Button"));
    EXPECT_TRUE(PlayerManager::Instance().HasRepairedTreasureTrove);
    EXPECT_TRUE(Shown(cover->inputBlocker.Get()));
    EXPECT_EQ(Starts("hubRepair"), 1);
    StepRealSeconds(1.8f);
    EXPECT_NE(Cover(Shop::TreasureTrove), nullptr);
    StepRealSeconds(0.4f);
    EXPECT_EQ(Cover(Shop::TreasureTrove), nullptr);
    EXPECT_FALSE(Shown(Find<QLockedShop>().inputBlocker.Get()));

    // The flag was saved before the show: the stored record, read again, keeps the page open.
    PlayerManager::SetInstance(nullptr);
    game::SaveLoadManager::Load();
    OpenHub();
    Step();
    EXPECT_TRUE(PlayerManager::Instance().HasRepairedTreasureTrove);
    EXPECT_EQ(Cover(Shop::TreasureTrove), nullptr);
    EXPECT_NE(Cover(Shop::Library), nullptr);
}

TEST_F(TreasureTest, ARepairWithoutAFlasherStillLiftsTheBlockerAfterItsTime) {
    OpenHub([](PlayerManager& profile) { profile.UnlockedTreasure.push_back(Treasure::TitaniumHammer); });
    Settle();
    engine::Destroy(*game::QScreenFlasher::Instance);
    Step();
    QLockedShop* cover = Cover(Shop::TreasureTrove);
    ASSERT_NE(cover, nullptr);
    const engine::Ref<engine::GameObject> blocker = cover->inputBlocker;
    cover->Repair();
    EXPECT_TRUE(Shown(blocker.Get()));
    StepRealSeconds(2.1f);
    EXPECT_FALSE(Shown(blocker.Get()));
    EXPECT_EQ(Cover(Shop::TreasureTrove), nullptr);
}

class LibraryTest : public HubTest {
protected:
    static std::vector<engine::GameObject*> Rows(const QLibraryView& page) {
        std::vector<engine::GameObject*> rows;
        for (std::size_t i = 2; i < page.content.size(); ++i) {
            rows.push_back(page.content[i].Get());
        }
        return rows;
    }
    static engine::Text* RowText(engine::GameObject& row) { return row.GetComponentInChildren<engine::Text>(true); }
};

TEST(LibraryFormatTest, ValuesShowUpToSevenSignificantDigitsAndWholeNumbersBare) {
    const std::pair<float, const char*> cases[] = {
        {12345678.0f, "1.234568E+07"}, {200.0f / 3.0f, "66.66666"}, {1.0f, "1"},   {0.0f, "0"},
        {1234567.0f, "1234567"},       {0.5f, "0.5"},               {100.0f, "100"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(QLibraryView::FormatValue(value), text) << value;
    }
}

TEST(LibraryPercentTest, AFreshProfileIsOnePercentComplete) {
    progression_test::ResetProfileState();
    PlayerManager::SetInstance(std::make_shared<PlayerManager>());
    ASSERT_EQ(PlayerManager::Instance().MissionList.size(), 48u);
    EXPECT_EQ(QLibraryView::CompletionPercent(), 1);
    // 66 of 132 is exactly a half percent past 49: the even neighbour wins.
    PlayerManager::Instance().StarCount = 65;
    EXPECT_EQ(QLibraryView::CompletionPercent(), 50);
    progression_test::ResetProfileState();
}

TEST_F(LibraryTest, TheListHoldsItsTwentyRowsInTwoSectionsWithAlternatingBackgrounds) {
    OpenHub();
    Settle();
    QLibraryView& page = Find<QLibraryView>();
    const auto rows = Rows(page);
    ASSERT_EQ(rows.size(), 22u) << "two headers and twenty rows";
    EXPECT_EQ(TermOf(RowText(*rows[0])), "Library/CompletionFormat");
    EXPECT_EQ(ParameterOf(RowText(*rows[0]), "0"), std::to_string(QLibraryView::CompletionPercent()));
    EXPECT_EQ(TermOf(RowText(*rows[1])), "Library/LibrarySection");
    EXPECT_EQ(ParameterOf(RowText(*rows[1]), "0"), "Library/Aliens");
    EXPECT_EQ(ParameterOf(RowText(*rows[1]), "1"), "1");
    EXPECT_EQ(TermOf(RowText(*rows[7])), "Library/FunFacts");
    EXPECT_EQ(ParameterOf(RowText(*rows[21]), "0"), "Library/DeathsByMine");
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(rows[static_cast<std::size_t>(1 + r)]->GetComponent<engine::Image>()->enabled(), r % 2 == 1) << r;
    }
    EXPECT_NE(TermOf(page.shopTitle.Get()), "Shop/Shop.Library") << "without the wrench the title stays the scene's";
}

TEST_F(LibraryTest, APurchaseUpdatesTheRowAndThePercentageInPlace) {
    OpenHub([](PlayerManager& profile) { profile.CoinCount = 200; });
    Settle();
    QLibraryView& library = Find<QLibraryView>();
    const int before = QLibraryView::CompletionPercent();
    library.setNormalizedPosition(0.4f);
    auto& characters = Find<game::QCharacterSelect>();
    characters.setNormalizedPosition(1.0f / 29.0f);
    Step(10);
    characters.Buy();
    const auto rows = Rows(library);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(ParameterOf(RowText(*rows[1]), "1"), "2");
    EXPECT_EQ(ParameterOf(RowText(*rows[0]), "0"), std::to_string(QLibraryView::CompletionPercent()));
    EXPECT_EQ(before, 1);
    EXPECT_NEAR(library.normalizedPosition(), 0.4f, 1e-4f) << "the list keeps its place";
}

TEST_F(LibraryTest, TheMissionListShowsCompletionOrTheFractionalPercentage) {
    OpenHub([](PlayerManager& profile) {
        profile.MissionList.clear();
        for (std::uint32_t crushed : {3u, 2u}) {
            auto mission = std::make_unique<game::TotalBlocksCrushedMission>(0, 3);
            mission->totalBlocksCrushed = crushed;
            profile.MissionList.push_back(std::move(mission));
        }
    });
    Settle();
    QMissionView& missions = Find<QMissionView>();
    const auto& list = PlayerManager::Instance().MissionList;
    ASSERT_EQ(missions.currentItemCount(), 2);
    const auto done = missions.content[0]->GetComponentsInChildren<engine::Text>(true);
    ASSERT_GE(done.size(), 3u);
    EXPECT_EQ(TermOf(done[0]), list.front()->Name);
    EXPECT_EQ(TermOf(done[1]), list.front()->Name);
    EXPECT_EQ(TermOf(done[2]), "Library/Complete");
    const auto twoThirds = missions.content[1]->GetComponentsInChildren<engine::Text>(true);
    EXPECT_EQ(TermOf(twoThirds[2]), "Library/PercentFormat");
    EXPECT_EQ(ParameterOf(twoThirds[2], "0"), QLibraryView::FormatValue(list[1]->PercentComplete()));
    EXPECT_NE(ParameterOf(twoThirds[2], "0").find('.'), std::string::npos) << "the fraction stays";
}

TEST_F(LibraryTest, AShortMissionListStillShowsAndAnEmptyOneSitsStill) {
    OpenHub([](PlayerManager& profile) { profile.MissionList.clear(); });
    Settle();
    QMissionView& missions = Find<QMissionView>();
    EXPECT_EQ(missions.currentItemCount(), 0);
    EXPECT_EQ(missions.getIndex(), 0);
}

} // namespace
