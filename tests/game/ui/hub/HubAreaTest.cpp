/*
 * Opens the hub over prepared profiles and checks the rules of the hub itself: its opening page,
 * the gift and its notice, the page buttons, the back key, the sounds and the music. Much of this
 * depends on the time since the scene started, so tests step fixed spans that end before or after
 * the fade, which finishes about a second in. Results are read from the static current page, the
 * popups and the recorded sound starts.
 */
#include "HubFixture.h"

#include "game/content/Content.h"

#include "engine/ui/RectTransform.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/QCharacterSelect.h"

namespace {

using game::QHUBAreaUI;
using game::QHubTutorialOverlay;
using game::Treasure;
using hub_test::HubTest;
using hub_test::PlayerManager;
using hub_test::Shop;

TEST_F(HubTest, AFirstVisitWithSixStarsHandsOutTheHammerAndOwesTheNoticeUntilTheFadeHasEnded) {
    bool ownedAtFirstScroll = false;
    // Registered before the hub opens, because the first page change already happens inside
    // OpenHub. The flag stays set once it is true. The callback captures a local by reference, so
    // it is removed again right after the opening.
    QHUBAreaUI::OnShopChange.AddCallback(this, [&](Shop) {
        ownedAtFirstScroll = ownedAtFirstScroll || PlayerManager::HasTreasure(Treasure::TitaniumHammer);
    });
    OpenHub([](PlayerManager& profile) { profile.StarCount = 6; });
    QHUBAreaUI::OnShopChange.RemoveAll(this);
    EXPECT_TRUE(ownedAtFirstScroll) << "the hammer comes before the first page scroll";
    EXPECT_EQ(QHUBAreaUI::CurrentShop, Shop::TreasureTrove);
    // The gift is already in the profile at this point, while its notice is held back in this
    // flag.
    EXPECT_TRUE(Hub().queueTreasureTutorial);
    QHubTutorialOverlay& popup = Find<QHubTutorialOverlay>();
    // 0.9 s falls before the end of the fade and 1.2 s after it, so the two checks enclose the
    // moment when notice and sounds are released.
    StepRealSeconds(0.9f);
    EXPECT_FALSE(Shown(&popup)) << "no notice while the scene still fades in";
    EXPECT_FALSE(Hub().CanPlaySfx);
    StepRealSeconds(0.3f);
    EXPECT_TRUE(Hub().CanPlaySfx);
    ASSERT_TRUE(Shown(&popup));
    EXPECT_EQ(TermOf(popup.header.Get()), "Tutorial/tutorialTreasureTime");
    EXPECT_EQ(TermOf(popup.body.Get()), "Tutorial/tutorialTreasureTime_Desc");
    EXPECT_EQ(ParameterOf(popup.body.Get(), "0"), "6");
    EXPECT_EQ(Starts("hubShopChange"), 0) << "the opening scroll is silent";
}

TEST_F(HubTest, AnotherCollectableTreasureOpensOnTheTroveWithoutANotice) {
    OpenHub([](PlayerManager& profile) {
        profile.StarCount = 9;
        // With the hammer already owned there is nothing to hand out and so no notice to show, but
        // the stars still leave something to collect, which decides the opening page.
        profile.UnlockedTreasure.push_back(Treasure::TitaniumHammer);
    });
    Settle();
    EXPECT_EQ(QHUBAreaUI::CurrentShop, Shop::TreasureTrove);
    EXPECT_FALSE(PlayerManager::HasTreasure(Treasure::ElevatorPass)) << "only the hammer is handed out";
    EXPECT_FALSE(Shown(&Find<QHubTutorialOverlay>()));
}

TEST_F(HubTest, WithNothingCollectableTheHubOpensOnTheCharactersTwoPagesUp) {
    OpenHub();
    StepRealSeconds(0.3f);
    EXPECT_EQ(QHUBAreaUI::CurrentShop, Shop::Characters);
    const auto& shops = Hub().shops;
    ASSERT_EQ(shops.size(), 5u);
    for (std::size_t k = 0; k < shops.size(); ++k) {
        // Laid out with the CritterMaster page in view, then moved by -2000.
        const float laidOut = (2.0f - static_cast<float>(k)) * 1000.0f;
        // Page 0 starts at 2000 and ends at 0, in view; page 4 goes from -2000 to -4000. Every
        // page moves by the same amount, so their spacing is kept.
        EXPECT_NEAR(shops[k]->anchoredPosition().y, laidOut - 2000.0f, 0.01f) << "page " << k;
    }
}

TEST_F(HubTest, ThePageButtonsLockForEachScrollAndStayHiddenAtTheEnds) {
    OpenHub();
    Settle();
    QHUBAreaUI& hub = Hub();
    EXPECT_FALSE(hub.scrollUp->interactable()) << "the first page has no way up";
    EXPECT_FLOAT_EQ(hub.scrollUp->alpha(), 0.0f);
    EXPECT_TRUE(hub.scrollDown->interactable());
    ASSERT_TRUE(Tap("Down Button"));
    EXPECT_EQ(QHUBAreaUI::CurrentShop, Shop::Haberdashery);
    EXPECT_EQ(Starts("hubShopChange"), 1);
    // Both buttons lock during the scroll, even where a page lies in that direction, so a second
    // press cannot start another scroll on top of this one.
    EXPECT_FALSE(hub.scrollUp->interactable());
    EXPECT_FALSE(hub.scrollDown->interactable());
    StepRealSeconds(0.25f);
    EXPECT_TRUE(hub.scrollUp->interactable());
    EXPECT_TRUE(hub.scrollDown->interactable());
    GoToPage(Shop::Library);
    EXPECT_FALSE(hub.scrollDown->interactable()) << "the last page has no way down";
    // Called directly, past the locked button: the method itself has to refuse at the last page.
    hub.ScrollDown();
    Step();
    EXPECT_EQ(QHUBAreaUI::CurrentShop, Shop::Library);
    // One tap and three scrolls by GoToPage make four; the refused call adds no sound.
    EXPECT_EQ(Starts("hubShopChange"), 4);
}

TEST_F(HubTest, TheCarouselTickIsHeardOnlyAfterTheFade) {
    OpenHub();
    EXPECT_EQ(Starts("hubScrollTick"), 0) << "the pages' first focus is silent";
    Settle();
    EXPECT_EQ(Starts("hubScrollTick"), 0);
    auto& characters = Find<game::QCharacterSelect>();
    // A jump over many tiles within one frame changes the focus once, so it gives one tick and not
    // one for each tile passed.
    characters.setNormalizedPosition(1.0f);
    Step();
    EXPECT_EQ(Starts("hubScrollTick"), 1);
    EXPECT_FLOAT_EQ(LastVolume("hubScrollTick"), 0.7f);
}

TEST_F(HubTest, TheBackKeyUnderEitherPopupClosesOnlyThePopup) {
    OpenHub([](PlayerManager& profile) { profile.StarCount = 6; });
    Settle();
    ASSERT_TRUE(Shown(&Find<QHubTutorialOverlay>()));
    // Popup and hub could both react to this one press; the popup must take it and keep the hub
    // from leaving.
    PressBack();
    EXPECT_FALSE(LeavingFor("Title")) << "the press belongs to the notice";
    StepRealSeconds(0.4f);
    EXPECT_FALSE(Shown(&Find<QHubTutorialOverlay>()));

    ASSERT_TRUE(game::QGenericConfirmOverlay::SpawnNoticeOverlay("Popup/FindCritters", "", {}, true));
    Step();
    PressBack();
    EXPECT_FALSE(LeavingFor("Title"));
    StepRealSeconds(0.4f);
    EXPECT_FALSE(Shown(game::QGenericConfirmOverlay::Instance.Get()));

    // With both popups closed the same key does leave the hub, which shows that the checks above
    // did not pass merely because the key was dead.
    PressBack();
    EXPECT_TRUE(LeavingFor("Title"));
}

TEST_F(HubTest, TheHubSceneBuildsAndOpensWithoutAComplaint) {
    game::content::LoadTerms();
    OpenHub();
    Settle();
    // Collected into one string, so a failing comparison prints all the messages and not just the
    // first.
    std::string complaints;
    for (const auto& entry : log.sink().Entries()) {
        // The mission list's own texts belong to the missions.
        const bool missionText = entry.message.find("\"Missions/") != std::string::npos;
        if ((entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Warning) && !missionText) {
            complaints += entry.message + "\n";
        }
    }
    EXPECT_EQ(complaints, "");
}

TEST_F(HubTest, TheHubMusicStartsItsIntroOnceThenItsLoopAndAmbience) {
    OpenHub();
    // The three pieces have fixed places: intro 0, loop 1, ambience 2. Intro and loop are given
    // different delays at once, so the loop needs no signal from the intro to begin.
    const auto intro = game::QAudioManager::GetMusic(0);
    const auto loop = game::QAudioManager::GetMusic(1);
    const auto ambience = game::QAudioManager::GetMusic(2);
    ASSERT_TRUE(intro && loop && ambience);
    EXPECT_EQ(intro->Source()->clip()->name(), "hubIntro");
    EXPECT_FALSE(intro->Source()->loop());
    EXPECT_FLOAT_EQ(static_cast<float>(intro->Delay()), game::QHUBAreaUI::musicStartDelay);
    EXPECT_EQ(loop->Source()->clip()->name(), "hubLoop");
    EXPECT_TRUE(loop->Source()->loop());
    EXPECT_FLOAT_EQ(static_cast<float>(loop->Delay()), 6.8666665f);
    EXPECT_FLOAT_EQ(ambience->Source()->volume(), 0.2f);
    Hub().StopHubMusic();
    // The ambience is checked 0.6 s after the stop, which leaves room for a fade-out.
    StepRealSeconds(0.6f);
    EXPECT_FALSE(ambience->Source()->isPlaying());
}

} // namespace
