/*
 * Drives the end-of-run results screen on stepped time and checks what it shows, plays and
 * charges. A test first sets the static player state, ad counter and platform services, then
 * launches the overlay, steps past its fade and presentation, and only then taps, presses back or
 * reads the overlay, the popup and the wheel. That order matters, because the launch makes its
 * network check and the screen works from the state it finds. The timing constants and OpenResults
 * carry the shared schedule. The platform services are static too, so the fixture resets them
 * after each test.
 */
#include "engine/i18n/Localize.h"
#include "engine/ui/Text.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardedAdSdk.h"
#include "engine/render/Animator.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/QPauseListener.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/services/AdManager.h"
#include "game/services/QGameCenterManager.h"
#include "game/world/EnvironmentRecords.h"
#include "tests/game/ui/RunEndFixture.h"

#include <algorithm>
#include <limits>

namespace ui_test {
namespace {

using game::AdManager;
using game::PlayerManager;
using game::QResultsOverlay;

// Launch: 0.5 s to black, an offline answer at once, 0.2 s pop-in, 0.3 s to clear; then the presentation.
constexpr float UntilPresentation = 1.05f;
// Time from the start of the presentation until the buttons are in, including a count-up of up to
// one second. UntilPresentation holds 0.05 s more than the three steps it lists (0.5 + 0.2 + 0.3),
// so a full opening takes 1.05 + 2.3 = 3.35 s.
constexpr float Presentation = 2.3f;

// Adds to the run-end fixture the clips these tests listen for, a fake network, and helpers that
// read the live overlay. The static helpers look the overlay up on each call, so they stay valid
// after a test rebuilds the scene.
class ResultsScreenTest : public RunEndTest {
protected:
    void SetUp() override {
        // Registered before the base set-up runs, because that set-up builds the scene and the
        // record must be there to be found under the Forest path.
        auto record = std::make_shared<game::EnvironmentAudio>();
        record->ResultsMusic = engine::AudioClip::Create("resultsMusic", 8);
        record->HighScoreSting = engine::AudioClip::Create("bestSting", 1);
        engine::Resources::Register(game::EnvironmentAudio::PathFor(game::Environment::Forest), record);
        RunEndTest::SetUp();
    }
    void AddToScene() override {
        auto& sounds = Make("Sounds").AddComponent<game::QZubAudioManager>();
        // Named clips let Starts("notifPop2") count how often the badge has sounded.
        sounds.resultsNotifPop1 = engine::AudioClip::Create("notifPop1", 0.1);
        sounds.resultsNotifPop2 = engine::AudioClip::Create("notifPop2", 0.1);
    }
    void TearDown() override {
        // A fake network or ad service left in place would still answer in the next test.
        engine::PlatformServices::Reset();
        RunEndTest::TearDown();
    }

    // Sets up a run that has already ended: the current best is raised to the score while the best
    // at the start is kept. SetRun(31, 30) leaves 30 at the start and 31 now, which is how the
    // screen can show the old best before the new one.
    static void SetRun(std::uint32_t score, std::uint32_t bestAtStart) {
        PlayerManager::currentMapHeight = score;
        PlayerManager::BestScoreAtStart = bestAtStart;
        PlayerManager::Instance().BestScore = std::max(score, bestAtStart);
    }

    // Call this before the launch that should find a network. The services own the probe, so the
    // returned reference lasts only until they are reset or given another one.
    engine::FakeNetworkProbe& GoOnline() {
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        // Taken before the move, since the unique_ptr is null afterwards.
        engine::FakeNetworkProbe& fake = *probe;
        engine::PlatformServices::SetNetwork(std::move(probe));
        return fake;
    }

    // Launches and waits until every button is in.
    void OpenResults(engine::FakeNetworkProbe* online = nullptr) {
        QResultsOverlay::Launch();
        // The ping has to exist by the end of the fade to black, so it is answered here and not
        // straight after the launch.
        StepRealSeconds(0.5f);
        if (online != nullptr) {
            // A fatal assertion in a helper leaves only the helper, so the calling test still runs
            // on after a missing ping.
            ASSERT_TRUE(online->LastPing());
            online->LastPing()->Finish(20);
        }
        // Offline or online the total is the same: 0.5 s above and 1.05 - 0.5 + 2.3 = 2.85 s here.
        StepRealSeconds(UntilPresentation - 0.5f + Presentation);
    }

    // Reads the parameter handed to the localized text, so the wording around the figure does not
    // matter. A parameter not yet set reads as "?", which std::stoi would reject with an
    // exception.
    static std::string ScoreShown() {
        return Results().scoreParams->GetParameterValue("0").value_or("?");
    }
    static std::string BestShown() {
        return Results().bestScoreParams->GetParameterValue("0").value_or("?");
    }
    static bool ResultsMusicPlaying() {
        auto handle = game::QAudioManager::GetMusic(game::QZubAudioManager::resultsChannel);
        // The cast gives null both for an empty handle and for another kind of wrapper, so either
        // one counts as not playing.
        auto* single = dynamic_cast<game::QAudioManager::SingleSourceAudioWrapper*>(handle.get());
        return single != nullptr && single->Source() != nullptr && single->Source()->isPlaying();
    }
    // Compares the term and not the translated text, which keeps the tests independent of the
    // language.
    static std::string PopupTerm() {
        return game::QGenericConfirmOverlay::Instance->header->GetComponent<engine::Localize>()->term();
    }
    // An active cover marks an offer as unavailable. The button below it still takes taps and
    // answers with a popup that gives the reason.
    static bool Covered(const engine::Ref<engine::GameObject>& cover) { return cover->activeSelf(); }
};

TEST_F(ResultsScreenTest, TheCountUpTakesATenthPerTenRowsBelowTwentyElseOneSecond) {
    // Pairs of score and expected seconds. 9 and 10 stand on either side of the step from no
    // count-up to a full second.
    const std::pair<std::uint32_t, float> cases[] = {{0, 0}, {7, 0}, {9, 0}, {10, 1}, {15, 1}, {19, 1}, {20, 1}, {250, 1}};
    for (const auto& [score, seconds] : cases) {
        EXPECT_FLOAT_EQ(QResultsOverlay::CountUpDuration(score), seconds) << score;
    }
}

TEST_F(ResultsScreenTest, ALaunchCountsTheRunOnceAndPresentsTheScore) {
    SetRun(250, 300);
    PlayerManager::PlayerStats().TotalRuns = 4;
    QResultsOverlay::Launch();
    QResultsOverlay::Launch(); // during the fade: ignored
    // 0.45 s falls just short of the 0.5 s fade and the next 0.1 s passes it, which pins the
    // moment the screen appears.
    StepRealSeconds(0.45f);
    EXPECT_FALSE(ResultsShowing());
    StepRealSeconds(0.1f);
    ASSERT_TRUE(ResultsShowing());
    // A launch while the screen is up is ignored as well: three calls raise the counter only from
    // 4 to 5.
    QResultsOverlay::Launch();
    EXPECT_EQ(PlayerManager::PlayerStats().TotalRuns, 5);
    EXPECT_EQ(ScoreShown(), "0");
    EXPECT_EQ(BestShown(), "300");
    // The panel waits off screen during the count-up; its resting place is kept in nutGroupOGPos
    // and checked at the end.
    EXPECT_FLOAT_EQ(Results().nutGroup->anchoredPosition().x, QResultsOverlay::PanelOffscreenX);
    EXPECT_TRUE(ResultsMusicPlaying());

    // Frame by frame: it climbs over about a second, slowly at first (in-sine), and ends on the score.
    std::vector<int> shown;
    // The frame limit ends the loop if the score never arrives. Zeros are left out, so the list
    // begins with the first visible climb.
    for (int frame = 0; frame < 150 && ScoreShown() != "250"; ++frame) {
        Step();
        if (const int value = std::stoi(ScoreShown()); value > 0) {
            shown.push_back(value);
        }
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 250);
    // Frames times frame length gives the length of the climb. The tolerance covers the opening
    // frames that still read 0.
    EXPECT_NEAR(static_cast<float>(shown.size()) * kFrame, 1.0f, 0.1f);
    // Repeated values pass, as a slow start can show one figure for several frames.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Halfway through, an in-sine curve stands at 250 * (1 - cos 45°), about 73, while a linear
    // one would be at 125. The limit of 100 tells them apart.
    EXPECT_LT(shown[shown.size() / 2], 125 * 0.8);
    StepRealSeconds(Presentation);
    EXPECT_FLOAT_EQ(Results().nutGroup->anchoredPosition().x, Results().nutGroupOGPos.x);
    for (const auto& button : {Results().replayButton, Results().hubButton, Results().titleButton}) {
        EXPECT_FLOAT_EQ(button->localScale().x > 0.9f, true);
        EXPECT_TRUE(button->GetComponent<engine::Animator>()->enabled());
    }
    // 250 does not beat the earlier best of 300.
    EXPECT_EQ(Starts("bestSting"), 0);
}

TEST_F(ResultsScreenTest, TheRunCounterStopsAtItsMaximum) {
    // One more increment would overflow the signed counter, so the launch has to leave it alone.
    PlayerManager::PlayerStats().TotalRuns = std::numeric_limits<std::int32_t>::max();
    OpenResults();
    EXPECT_EQ(PlayerManager::PlayerStats().TotalRuns, std::numeric_limits<std::int32_t>::max());
}

TEST_F(ResultsScreenTest, AShortRunShowsItsScoreAtOnce) {
    SetRun(7, 100);
    QResultsOverlay::Launch();
    // A score below 10 has a count-up of zero seconds, so 7 is there 0.05 s after the presentation
    // is due, with no climb to wait for.
    StepRealSeconds(UntilPresentation + 0.05f);
    EXPECT_EQ(ScoreShown(), "7");
}

TEST_F(ResultsScreenTest, BeatingTheBestByOnePlaysTheStingAndShowsTheNewBestAtTheTopOfThePop) {
    // Equalling the best of 30 is not beating it; 31 is the smallest score that does.
    for (const auto& [score, sting] : {std::pair{30u, false}, std::pair{31u, true}}) {
        SCOPED_TRACE(score);
        // Each pass needs a fresh overlay and an empty sound record, or the second would count the
        // starts of the first.
        BuildRunEndScene();
        device().Clear();
        SetRun(score, 30);
        QResultsOverlay::Launch();
        // At 1.05 + 1.05 = 2.1 s the one-second count-up has just ended. The sting has started,
        // but the text still holds the old best until the pop reaches its top within the next 0.2
        // s.
        StepRealSeconds(UntilPresentation + 1.05f);
        EXPECT_EQ(Starts("bestSting"), sting ? 1 : 0);
        EXPECT_EQ(BestShown(), "30");
        StepRealSeconds(0.2f);
        EXPECT_EQ(BestShown(), sting ? "31" : "30");
    }
}

TEST_F(ResultsScreenTest, AnExitBeforeTheCountUpStopsTheMusicButTheScreenStaysSilent) {
    SetRun(40, 10);
    QResultsOverlay::Launch();
    StepRealSeconds(0.6f); // shown, still popping in
    ASSERT_TRUE(ResultsShowing());
    ASSERT_TRUE(ResultsMusicPlaying());
    // Pressed during the pop-in, back marks the screen as exiting and ends the music within half a
    // second, but no scene load has begun at this point.
    PressBack();
    EXPECT_TRUE(Results().exiting);
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
    StepRealSeconds(0.5f);
    EXPECT_FALSE(ResultsMusicPlaying());
    // Long enough for the whole presentation to have run. 40 beats 10, so a sting would have been
    // due if the count-up had gone on.
    StepRealSeconds(Presentation + 0.5f);
    EXPECT_TRUE(ResultsShowing());
    EXPECT_EQ(Starts("bestSting"), 0);
}

TEST_F(ResultsScreenTest, TheEarnOfferComesEveryThirdScreenOnlineAndNeverOffline) {
    engine::FakeNetworkProbe& online = GoOnline();
    // From 2 the offer comes on the third screen; from 0, as in the advert test below, it comes on
    // the first.
    AdManager::SetRoundsSinceLastEarnOpportunity(2);
    std::vector<bool> offered;
    for (int screen = 0; screen < 3; ++screen) {
        BuildRunEndScene();
        // One fake serves all three screens, and LastPing gives the ping of the newest launch.
        OpenResults(&online);
        offered.push_back(!Covered(Results().earnSpinDisabledOverlay));
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true}));
    // After an offer the counter holds 1 or 2, so the test accepts both and the next screen makes
    // no offer.
    EXPECT_GE(AdManager::RoundsSinceLastEarnOpportunity(), 1);
    EXPECT_LE(AdManager::RoundsSinceLastEarnOpportunity(), 2);

    // The fake goes with the reset, so the reference online must not be used from here on and
    // OpenResults is called without it.
    engine::PlatformServices::Reset(); // no network at all
    AdManager::SetRoundsSinceLastEarnOpportunity(0);
    BuildRunEndScene();
    OpenResults();
    EXPECT_TRUE(Covered(Results().earnSpinDisabledOverlay));
    // A due offer is not used up by an offline screen: the counter stays at 0 for the next one.
    EXPECT_EQ(AdManager::RoundsSinceLastEarnOpportunity(), 0);
    ASSERT_TRUE(Tap("Earn Spin"));
    EXPECT_TRUE(PopupShowing());
    EXPECT_EQ(PopupTerm(),
              "Popup/SpinnerDisabled");
}

// One catalogue situation and whether the badge should appear in it.
struct BadgeCase {
    // Becomes the test's suffix, so it may hold only letters, digits and underscores, and no two
    // cases may share one.
    const char* name;
    // Runs in the test body, after the fixture is set up and before the results open.
    std::function<void()> arrange;
    bool shown;
};

// WithParamInterface adds the parameter without bringing in a second testing::Test base.
class ResultsBadgeTest : public ResultsScreenTest, public testing::WithParamInterface<BadgeCase> {};

// Finds the first priced item whose LockedOnStart equals the flag, so passing false gives one that
// is not locked at the start. The reference points into the caller's catalogue, which must outlive
// it. A catalogue with no match throws, which fails the test.
const game::ShopItem& FirstLocked(std::span<const game::ShopItem> items, bool locked) {
    for (const game::ShopItem& item : items) {
        if (item.LockedOnStart == locked && item.Cost > 0) {
            return item;
        }
    }
    throw std::logic_error("no such catalogue entry");
}

// Owns everything that costs coins, so only the case's own item can raise the badge.
void OwnTheShops() {
    for (int i = 0; i < game::PlayableCharacterCount; ++i) {
        PlayerManager::UnlockCharacter(static_cast<game::PlayableCharacter>(i));
    }
    // Starts at 1 where the characters start at 0, so the hat with value 0 is not touched.
    for (int i = 1; i < game::HatCount; ++i) {
        PlayerManager::UnlockHat(static_cast<game::Hat>(i));
    }
}

TEST_P(ResultsBadgeTest, TheBadgeShowsWhenSomethingCanBeHad) {
    GetParam().arrange();
    OpenResults();
    // Gives the badge time to finish its pop, so the scale is read at rest.
    StepRealSeconds(0.35f);
    EXPECT_EQ(Results().showShopNotif, GetParam().shown);
    EXPECT_NEAR(Results().shopNotif->localScale().x, GetParam().shown ? 1.0f : 0.0f, 0.01f);
    EXPECT_EQ(Starts("notifPop2"), GetParam().shown ? 1 : 0);
}

// The cases that want an item own everything first and then take that one away, so the order
// inside each lambda matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsBadgeTest,
    testing::Values(
        BadgeCase{"NothingToHave", [] { OwnTheShops(); }, false},
        BadgeCase{"AffordableCharacter",
                  [] {
                      const auto& item = FirstLocked(game::ShopItemInventory::Characters(), false);
                      OwnTheShops();
                      PlayerManager::Instance().UnlockedCharacters.Set(
                          static_cast<int>(std::get<game::PlayableCharacter>(item.MetaData)), false);
                      // Exactly the price, which shows that equality is enough to afford the item.
                      PlayerManager::Instance().CoinCount = static_cast<std::uint32_t>(item.Cost);
                  },
                  true},
        BadgeCase{"LockedCharacterWithoutItsTreasure",
                  [] {
                      const auto& item = FirstLocked(game::ShopItemInventory::Characters(), true);
                      OwnTheShops();
                      PlayerManager::Instance().UnlockedCharacters.Set(
                          static_cast<int>(std::get<game::PlayableCharacter>(item.MetaData)), false);
                      // Plenty of coins, so it is the missing treasure and not the price that
                      // keeps the badge away.
                      PlayerManager::Instance().CoinCount = 100000;
                  },
                  false},
        BadgeCase{"LockedHatWithItsTreasure",
                  [] {
                      const auto& item = FirstLocked(game::ShopItemInventory::Hats(), true);
                      OwnTheShops();
                      // Lifts the lock that holds back the character in the case above; from here
                      // the price alone decides.
                      PlayerManager::ForceUnlockTreasure(game::Treasure::ChestOHats);
                      PlayerManager::Instance().UnlockedHats.Set(static_cast<int>(std::get<game::Hat>(item.MetaData)),
                                                                 false);
                      PlayerManager::Instance().CoinCount = static_cast<std::uint32_t>(item.Cost);
                  },
                  true}),
    [](const testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

TEST_F(ResultsScreenTest, TheBadgeStaysOnceShownAndSoundsOnce) {
    OwnTheShops();
    PlayerManager::Instance().CoinCount = 0;
    OpenResults();
    EXPECT_FALSE(Results().showShopNotif);
    // A wheel's coins make a hat affordable while the screen shows.
    const auto& hat = FirstLocked(game::ShopItemInventory::Hats(), false);
    // Taken away before the coins arrive, because AddCoins is what makes the screen look again.
    PlayerManager::Instance().UnlockedHats.Set(static_cast<int>(std::get<game::Hat>(hat.MetaData)), false);
    PlayerManager::AddCoins(static_cast<std::uint32_t>(hat.Cost));
    StepRealSeconds(0.4f);
    EXPECT_TRUE(Results().showShopNotif);
    EXPECT_NEAR(Results().shopNotif->localScale().x, 1.0f, 0.01f);
    // Back to 0 coins and then up to 1: two more changes that give the badge a chance to vanish or
    // to sound again.
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(hat.Cost));
    PlayerManager::AddCoins(1);
    StepRealSeconds(0.4f);
    EXPECT_TRUE(Results().showShopNotif);
    EXPECT_NEAR(Results().shopNotif->localScale().x, 1.0f, 0.01f);
    EXPECT_EQ(Starts("notifPop2"), 1);
}

TEST_F(ResultsScreenTest, ABoughtSpinChargesOnceAndCountsItsFirstTimeOnce) {
    PlayerManager::Instance().CoinCount = 1000;
    OpenResults();
    EXPECT_FALSE(Covered(Results().buySpinDisabledOverlay));
    EXPECT_EQ(Results().buySpinText->text(), "450");
    ASSERT_TRUE(Tap("Buy Spin"));
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupTerm(), "Popup/PayForSpin");
    EXPECT_EQ(game::QGenericConfirmOverlay::Instance->header->GetComponent<engine::LocalizeParams>()->GetParameterValue("0"),
              "450");
    // Lets the popup come in before its button is tapped.
    StepRealSeconds(0.2f);
    ASSERT_TRUE(Tap("Confirm"));
    // 1000 - 450 = 550, so the price was taken once.
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 550u);
    EXPECT_TRUE(WheelShowing());
    EXPECT_EQ(Wheel().spinnerType, game::SpinnerType::Buy);
    EXPECT_TRUE(game::QGameCenterManager::BuySpinDone);
    // 550 left: the cover comes when the wheel closes.
    Wheel().Dismiss();
    StepRealSeconds(0.5f);
    EXPECT_FALSE(Covered(Results().buySpinDisabledOverlay));
    // 550 still pays for another spin; 350 is below 450, and the cover appears within this call,
    // with no step in between.
    PlayerManager::SubtractCoins(200);
    EXPECT_TRUE(Covered(Results().buySpinDisabledOverlay));
    ASSERT_TRUE(Tap("Buy Spin"));
    EXPECT_EQ(PopupTerm(),
              "Popup/NotEnoughMoney");
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 350u);
}

TEST_F(ResultsScreenTest, ASpinIsNotChargedWhenTheCoinsWentWhileTheQuestionWasOpen) {
    // Enough for the 450 when the question opens, so the popup asks for payment and does not
    // refuse.
    PlayerManager::Instance().CoinCount = 500;
    OpenResults();
    ASSERT_TRUE(Tap("Buy Spin"));
    StepRealSeconds(0.2f);
    // The cover still reads "can buy" from before; the confirm looks again.
    PlayerManager::Instance().CoinCount = 100;
    ASSERT_FALSE(Covered(Results().buySpinDisabledOverlay));
    ASSERT_TRUE(Tap("Confirm"));
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 100u);
    EXPECT_FALSE(WheelShowing());
    // The first popup has to close before the refusal can take its place.
    StepRealSeconds(0.4f);
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupTerm(),
              "Popup/NotEnoughMoney");
    EXPECT_FALSE(game::QGameCenterManager::BuySpinDone);
}

TEST_F(ResultsScreenTest, WithNothingLeftToWinTheBuyButtonSaysTheStoreIsEmpty) {
    OwnTheShops();
    // More than the price, so an empty store and not a lack of coins must be the reason given.
    PlayerManager::Instance().CoinCount = 1000;
    OpenResults();
    EXPECT_TRUE(Covered(Results().buySpinDisabledOverlay));
    ASSERT_TRUE(Tap("Buy Spin"));
    EXPECT_EQ(PopupTerm(),
              "Popup/StoreEmpty");
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 1000u);
}

TEST_F(ResultsScreenTest, AnEarnedSpinOpensTheWheelAndItsFirstTimeIsKept) {
    OpenResults();
    // Calls the end of the advert directly, so the test needs neither network nor ad service.
    QResultsOverlay::OnEarnAdWatched();
    EXPECT_TRUE(Covered(Results().earnSpinDisabledOverlay));
    EXPECT_TRUE(WheelShowing());
    EXPECT_EQ(Wheel().spinnerType, game::SpinnerType::Earn);
    EXPECT_TRUE(game::QGameCenterManager::EarnSpinDone);
}

TEST_F(ResultsScreenTest, AnEarnedSpinWithoutAResultsScreenIsIgnored) {
    QResultsOverlay::OnEarnAdWatched(); // hidden during the run
    EXPECT_FALSE(WheelShowing());
    // The first call found a hidden overlay, this scene has none at all; each path logs one error,
    // which makes the two counted below.
    LoadScene("Bare", [](engine::Scene&) {});
    QResultsOverlay::OnEarnAdWatched();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a results screen"));
    EXPECT_FALSE(game::QGameCenterManager::EarnSpinDone);
}

TEST_F(ResultsScreenTest, AnAdvertClosedWithoutARewardSpendsTheOffer) {
    engine::PlatformServices::SetAds(std::make_unique<engine::FakeRewardedAdSdk>()); // no video to show
    engine::FakeNetworkProbe& online = GoOnline();
    // With the counter at 0 the offer is due on this first screen.
    AdManager::SetRoundsSinceLastEarnOpportunity(0);
    OpenResults(&online);
    ASSERT_FALSE(Covered(Results().earnSpinDisabledOverlay));
    ASSERT_TRUE(Tap("Earn Spin"));
    EXPECT_EQ(PopupTerm(), "Popup/AdSpin");
    EXPECT_EQ(Starts("button_forward"), 2);
    StepRealSeconds(0.2f);
    ASSERT_TRUE(Tap("Confirm"));
    // Without a reward the offer is gone all the same: the button is off and covered, yet no wheel
    // opens and no first spin is recorded.
    EXPECT_FALSE(Results().earnSpinButton->interactable());
    EXPECT_TRUE(Covered(Results().earnSpinDisabledOverlay));
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(game::QGameCenterManager::EarnSpinDone);
}

// One way out of the results and what should follow from it.
struct ExitCase {
    const char* name;
    const char* button; // none: the back key
    const char* scene;
    // None: neither button sound may start.
    const char* sound;
};

class ResultsExitTest : public ResultsScreenTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ResultsExitTest, EachExitLeavesForItsSceneOnce) {
    const ExitCase& c = GetParam();
    OpenResults();
    // Drops the sounds made while opening, so the counts below belong to the exit alone.
    device().Clear();
    if (c.button != nullptr) {
        ASSERT_TRUE(Tap(c.button));
    } else {
        PressBack();
    }
    EXPECT_TRUE(Results().exiting);
    // Once the buttons are in, an exit begins loading at once, unlike the early back press tested
    // above.
    EXPECT_TRUE(game::QEmptySceneGarbageCollector::loading);
    EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, c.scene);
    // Adding both sounds catches a wrong or doubled one; the check below then names the right one.
    EXPECT_EQ(Starts("button_forward") + Starts("button_backward"), c.sound != nullptr ? 1 : 0);
    if (c.sound != nullptr) {
        EXPECT_EQ(Starts(c.sound), 1);
    }
    EXPECT_FALSE(Results().allowedToClick);
}

// The back key goes to the same scene as the Hub button but makes no button sound.
INSTANTIATE_TEST_SUITE_P(
    Exits, ResultsExitTest,
    testing::Values(ExitCase{"Replay", "Replay", "Gameplay", "button_forward"},
                    ExitCase{"Hub", "Hub", "Hub", "button_backward"},
                    ExitCase{"Title", "Title", "Title", "button_backward"},
                    ExitCase{"BackKey", nullptr, "Hub", nullptr}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(ResultsScreenTest, TheBackKeyWaitsWhileThePopupOrTheWheelIsUp) {
    // The framework's pause listener is active all run; it does not count.
    Make("Pause Listener").AddComponent<game::QPauseListener>();
    PlayerManager::Instance().CoinCount = 1000;
    OpenResults();
    ASSERT_TRUE(Tap("Buy Spin"));
    ASSERT_TRUE(PopupShowing());
    PressBack(); // answers the popup only
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
    // The popup must be fully gone, so that the next back press meets only the wheel.
    StepRealSeconds(0.4f);
    ASSERT_FALSE(PopupShowing());
    game::QSpinnerOverlay::Launch(game::SpinnerType::Earn);
    PressBack();
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
    Wheel().Dismiss();
    // With popup and wheel both closed, the same key now leaves for the Hub.
    StepRealSeconds(0.5f);
    PressBack();
    EXPECT_TRUE(game::QEmptySceneGarbageCollector::loading);
    EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, "Hub");
}

TEST_F(ResultsScreenTest, TheResultsListenFromTheStartAndAskForASaveWhenHidden) {
    EXPECT_FALSE(ResultsShowing());
    // A positive count means that a save is waiting, here with the results still hidden.
    EXPECT_GT(game::QDataLoader::framesTillSave, 0);
    OwnTheShops();
    const auto& hat = FirstLocked(game::ShopItemInventory::Hats(), false);
    PlayerManager::Instance().UnlockedHats.Set(static_cast<int>(std::get<game::Hat>(hat.MetaData)), false);
    PlayerManager::AddCoins(static_cast<std::uint32_t>(hat.Cost)); // during the run
    // Checked without a step after AddCoins, so the hidden screen must react within that call.
    EXPECT_TRUE(Results().showShopNotif);
}

} // namespace
} // namespace ui_test
