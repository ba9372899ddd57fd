/*
 * Runs the real title scene frame by frame and checks its intro, its music, its buttons and the
 * back key. Most tests open the scene, step real time up to a chosen moment of the intro, act by a
 * tap or a key and then read the widgets, the audio device, the log or the recorded launcher
 * calls. The moments count from the end of the fade: the logo enters there, the characters come 2
 * s later and the buttons within the next second. A change to those times therefore shifts the
 * waits in nearly every test that steps through the intro.
 */
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Animator.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/PlayerManager.h"
#include "game/services/JQPopupAgreementManager.h"
#include "tests/game/ui/TitleFixture.h"

#include <algorithm>
#include <array>
#include <optional>

namespace ui_test {
namespace {

using engine::skeleton::SkeletonAnimation;
using game::QTitleUI;

// The intro hides the logo and the characters by their colour's alpha, so 0 means not yet entered
// and 1 means showing.
float Alpha(const engine::Ref<SkeletonAnimation>& skeleton) {
    return skeleton->GetColor().a;
}

// Reads track 0 only. A queued animation is not reported until it has become the current one.
std::string Playing(const engine::Ref<SkeletonAnimation>& skeleton) {
    return std::string(skeleton->state().GetCurrent(0).animationName());
}

std::array<engine::Ref<SkeletonAnimation>, 6> Characters(const QTitleUI& title) {
    return {title.pipwickAnim, title.hostAnim, title.refAnim,
            title.dashelAnim,  title.vornAnim, title.joryAnim};
}

struct RatioCase {
    int width;
    int height;
    float logoScale;
};

class TitleRatioTest : public TitleTest, public testing::WithParamInterface<RatioCase> {};

// The screen size has to be set before the scene is built, as it replaces the portrait size from
// SetUp and the logo is measured right after the build.
TEST_P(TitleRatioTest, OnlyAWideScreenMakesTheLogoLarger) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    OpenTitle();
    EXPECT_FLOAT_EQ(Title().logoAnim->transform().localScale().x, GetParam().logoScale);
    EXPECT_FLOAT_EQ(Title().logoAnim->transform().localScale().y, GetParam().logoScale);
}

INSTANTIATE_TEST_SUITE_P(Title, TitleRatioTest,
                         testing::Values(RatioCase{1440, 1920, 1.1f},   // 4:3, height / width 1.33
                                         RatioCase{1080, 1920, 1.0f},   // 16:9 in portrait, 1.78
                                         RatioCase{1080, 1458, 1.0f})); // 1.35 is not wide

TEST_F(TitleTest, TheIntroPlaysOnceBeforeTheLoopTakesOverOnTheAudioClock) {
    OpenTitle();
    const auto intro = game::QAudioManager::GetMusic(0);
    const auto loop = game::QAudioManager::GetMusic(1);
    ASSERT_TRUE(intro && loop);
    EXPECT_EQ(intro->Source()->clip()->name(), "titleIntro");
    EXPECT_FALSE(intro->Source()->loop());
    EXPECT_DOUBLE_EQ(intro->Delay(), static_cast<double>(QTitleUI::musicStartDelay));
    EXPECT_FLOAT_EQ(intro->Source()->volume(), 1.0f);
    EXPECT_EQ(loop->Source()->clip()->name(), "titleLoop");
    EXPECT_TRUE(loop->Source()->loop());
    // The intro lasts 8.333333 s as registered by the fixture, which leaves 0.3 s of this delay
    // for the wait before the music starts.
    EXPECT_DOUBLE_EQ(loop->Delay(), 8.633333);

    std::optional<double> introAt;
    std::optional<double> loopAt;
    // The device lists a start as soon as it is scheduled, with the time on the audio clock at
    // which it will sound. So the loop can be found here without stepping through the whole intro.
    for (const auto& start : device().starts()) {
        if (start.clip == "titleIntro") {
            introAt = start.dspTime;
        } else if (start.clip == "titleLoop") {
            loopAt = start.dspTime;
        }
    }
    ASSERT_TRUE(introAt && loopAt);
    EXPECT_NEAR(*loopAt - *introAt, 8.333333, 1e-6) << "the loop follows the intro without a gap";
}

TEST_F(TitleTest, TheIntroBringsInTheLogoThenTheCharactersThenTheButtons) {
    OpenTitle();
    QTitleUI& title = Title();
    const float optionsWidth = title.settingsButtonRT->rect().width;
    // The links start as far below the edge as they come to rest above it, so the resting height
    // is the starting one negated. It must be read before any step moves them.
    const float linksY = -title.ppButtonRT->anchoredPosition().y;
    EXPECT_EQ(Alpha(title.logoAnim), 0.0f);
    for (const auto& character : Characters(title)) {
        EXPECT_EQ(Alpha(character), 0.0f);
    }
    EXPECT_EQ(title.playButtonRT->localScale().x, 0.0f);
    EXPECT_EQ(title.playButtonRingRT->localScale().x, 0.0f);
    // The animator bounces the play button's scale, so it stays off while the intro grows the
    // button from 0.
    EXPECT_FALSE(title.playButtonRT->GetComponent<engine::Animator>()->enabled());
    EXPECT_FLOAT_EQ(title.settingsButtonRT->anchoredPosition().x, -optionsWidth);
    EXPECT_FLOAT_EQ(title.moreButtonRT->anchoredPosition().x, title.moreButtonRT->rect().width);
    ASSERT_GT(linksY, 0.0f) << "the links start below the screen's edge";

    // The fade from black comes first; the logo waits for its end.
    StepRealSeconds(QTitleUI::fadeInTime - 0.1f);
    EXPECT_EQ(Alpha(title.logoAnim), 0.0f);
    // Now 0.05 s past the end of the fade, enough for the logo to have begun its entrance.
    StepRealSeconds(0.15f);
    EXPECT_EQ(Playing(title.logoAnim), "Enter");
    EXPECT_EQ(Alpha(title.logoAnim), 1.0f);
    StepRealSeconds(1.0f);
    EXPECT_EQ(Playing(title.logoAnim), "Idle") << "queued after the entrance";
    EXPECT_EQ(Alpha(title.pipwickAnim), 0.0f);

    // Two seconds after the logo the six come in together, one frame before they show.
    StepRealSeconds(1.0f);
    for (const auto& character : Characters(title)) {
        EXPECT_EQ(Playing(character), "Enter") << character->gameObject().name();
        EXPECT_EQ(Alpha(character), 1.0f) << character->gameObject().name();
    }
    EXPECT_LT(title.playButtonRT->localScale().x, 1.0f);

    StepRealSeconds(1.0f);
    // The bounce is already running, so the scale is only near 1, while the ring beside it is
    // exactly 1.
    EXPECT_NEAR(title.playButtonRT->localScale().x, 1.0f, 0.06f) << "grown, then bouncing on its animator";
    EXPECT_FLOAT_EQ(title.playButtonRingRT->localScale().x, 1.0f);
    EXPECT_TRUE(title.playButtonRT->GetComponent<engine::Animator>()->enabled());
    // The options button rests at 1 and the more games button at 0; the two are not mirror images.
    EXPECT_FLOAT_EQ(title.settingsButtonRT->anchoredPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(title.moreButtonRT->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(title.ppButtonRT->anchoredPosition().y, linksY);
}

TEST_F(TitleTest, TheFadeAndTheLogosHoldRunOnRealTimeAndTheButtonsOnEngineTime) {
    // At half speed one second of engine time takes two real ones, which sets the two clocks
    // apart. The fade and the hold below must still end at their usual real times.
    engine::Time::SetTimeScale(0.5f);
    OpenTitle();
    QTitleUI& title = Title();
    const float hidden = -title.settingsButtonRT->rect().width;
    StepRealSeconds(QTitleUI::fadeInTime + 0.1f);
    EXPECT_EQ(Alpha(title.logoAnim), 1.0f);
    StepRealSeconds(2.0f);
    EXPECT_EQ(Alpha(title.pipwickAnim), 1.0f);

    // The options button waits 0.5 s and moves for 0.3 s, both of engine time: twice as long here.
    StepRealSeconds(0.9f);
    // About 1 s of real time has passed since the characters came. On real time the slide would
    // have ended after 0.5 + 0.3 = 0.8 s, but on engine time only about 0.5 s is over and the
    // button has yet to move.
    EXPECT_FLOAT_EQ(title.settingsButtonRT->anchoredPosition().x, hidden);
    StepRealSeconds(0.8f);
    // Roughly 1.8 s of real time is 0.9 s of engine time, past the 0.8 s that the wait and the
    // slide need.
    EXPECT_FLOAT_EQ(title.settingsButtonRT->anchoredPosition().x, 1.0f);
}

struct PlayCase {
    bool finishedTutorial;
    const char* scene;
};

class TitlePlayTest : public TitleTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(TitlePlayTest, PlayDuringTheSlideInLeavesOnceWithTheMusicFadingOut) {
    OpenTitle();
    // The loaded profile decides where play leads.
    game::PlayerManager::Instance().HasFinishedTutorial = GetParam().finishedTutorial;
    // The play button has grown; the side buttons are still on their way.
    StepRealSeconds(QTitleUI::fadeInTime + 2.0f + 0.75f);
    // These two bounds make sure the press falls inside the slide; otherwise the later check that
    // the tween runs to its end would prove nothing.
    ASSERT_LT(Title().moreButtonRT->anchoredPosition().x, Title().moreButtonRT->rect().width);
    ASSERT_GT(Title().moreButtonRT->anchoredPosition().x, 0.0f);
    // Both sources are held from before the press, so that the checks below ask these same two
    // whether they went back to the pool.
    const auto intro = game::QAudioManager::GetMusic(0);
    const auto loop = game::QAudioManager::GetMusic(1);

    ASSERT_TRUE(Tap("Play Button"));
    EXPECT_TRUE(LeavingFor(GetParam().scene));
    EXPECT_EQ(Starts("button_forward"), 1);
    ExpectFadeToBlack(0.2f, true);
    EXPECT_FLOAT_EQ(Title().moreButtonRT->anchoredPosition().x, 0.0f) << "started tweens run to their end";
    EXPECT_FALSE(intro->InPool()) << "still fading out";

    // The flag is lowered by hand so that a second departure would show by raising it again.
    // Continue is then called directly, which tests its own guard and not whether the button can
    // still be tapped.
    game::QEmptySceneGarbageCollector::loading = false;
    Title().Continue();
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading) << "a second press is ignored";
    EXPECT_EQ(Starts("button_forward"), 1);
    // The fade check above took 0.3 s, so this comes to 0.6 s after the press, by which time the
    // music's fade-out must be over.
    StepRealSeconds(0.3f);
    EXPECT_TRUE(intro->InPool());
    EXPECT_TRUE(loop->InPool());
}

// A finished tutorial leads to the hub, an unfinished one straight into the gameplay scene.
INSTANTIATE_TEST_SUITE_P(Title, TitlePlayTest,
                         testing::Values(PlayCase{true, "Hub"}, PlayCase{false, "Gameplay"}));

// Leaving must also cancel a loop that is scheduled but not yet sounding; otherwise it would start
// later over the next scene.
TEST_F(TitleTest, PlayDuringTheLogosHoldStopsTheIntroWhereItIsAndTheLoopNeverSounds) {
    OpenTitle();
    StepRealSeconds(QTitleUI::fadeInTime + 0.5f);
    const auto& starts = device().starts();
    const auto loop =
        std::find_if(starts.begin(), starts.end(), [](const auto& s) { return s.clip == "titleLoop"; });
    ASSERT_NE(loop, starts.end());
    // Copied out before time moves on, since further starts may change the list under the
    // iterator.
    const engine::VoiceId loopVoice = loop->voice;
    const double loopAt = loop->dspTime;
    Title().Continue();
    StepRealSeconds(0.6f);
    const auto& stops = device().stops();
    EXPECT_NE(std::find(stops.begin(), stops.end(), loopVoice), stops.end());
    EXPECT_LT(app.GetSystem<engine::AudioSystem>().dspTime(), loopAt) << "stopped before its start";
    // This reaches 3.5 s past the fade, when the characters and the play button would long have
    // come in. The logo stays as it was, so only the steps still ahead are dropped.
    StepRealSeconds(2.4f);
    EXPECT_EQ(Alpha(Title().logoAnim), 1.0f);
    EXPECT_EQ(Alpha(Title().pipwickAnim), 0.0f) << "the characters never came";
    EXPECT_EQ(Title().playButtonRT->localScale().x, 0.0f);
}

// The key is disarmed while its question is open. Without the rearming on cancel, the second press
// would bring up nothing.
TEST_F(TitleTest, TheBackKeyAsksToQuitAndCancellingArmsItAgain) {
    OpenTitleAndWaitForIntro();
    PressBack();
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupHeader(), "Put the game away for now?");
    EXPECT_EQ(Starts("button_backward"), 1);
    WaitForPopup();
    Tap("Cancel");
    WaitForPopupToClose();
    ASSERT_FALSE(PopupShowing());

    PressBack();
    ASSERT_TRUE(PopupShowing()) << "armed again";
    WaitForPopup();
    Tap("Confirm");
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(TitleTest, AQuitQuestionRefusedByABusyPopupArmsTheKeyAgain) {
    OpenTitleAndWaitForIntro();
    ASSERT_TRUE(game::QGenericConfirmOverlay::SpawnConfirm("Busy", "", {}, {}, false));
    WaitForPopup();
    // The popup answers this press itself and the quit question is refused.
    PressBack();
    // Both questions use the same popup, so being visible does not tell them apart; the header
    // does.
    EXPECT_EQ(PopupHeader(), "Busy");
    WaitForPopupToClose();
    ASSERT_FALSE(PopupShowing());

    PressBack();
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupHeader(), "Put the game away for now?");
}

TEST_F(TitleTest, UnderTheOptionsTheTitleLeavesTheBackKeyToThemAndStaysArmed) {
    OpenTitleAndWaitForIntro();
    ASSERT_TRUE(Tap("Options Button"));
    ASSERT_TRUE(OptionsShowing());
    EXPECT_EQ(Options().TitleOverlay.Get(), &Title());
    // The options need this time to come in before the key is pressed.
    StepRealSeconds(0.6f);
    PressBack();
    EXPECT_FALSE(PopupShowing());
    StepRealSeconds(0.35f);
    ASSERT_FALSE(OptionsShowing()) << "the options closed themselves";

    // Had the title taken the earlier press for itself, it would now be disarmed and this one
    // would do nothing.
    PressBack();
    EXPECT_TRUE(PopupShowing());
    EXPECT_EQ(PopupHeader(), "Put the game away for now?");
}

TEST_F(TitleTest, WithoutAnOptionsOverlayTheOptionsButtonOnlyLogs) {
    // The built title scene brings an options overlay with it, so a title alone in a scene is
    // needed to reach this case.
    LoadScene("Bare Title",
              [](engine::Scene&) { engine::GameObject::Create("Title").AddComponent<QTitleUI>(); });
    Step();
    ASSERT_FALSE(game::QOptionsAndSettingsOverlay::Instance);
    Title().Options();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no options overlay"));
    // The missing sound shows that the call gives up before it acts on the press.
    EXPECT_EQ(Starts("button_forward"), 0);
}

struct AgreementCase {
    const char* button;
    game::JQPopupAgreementManager::Anchor anchor;
};

class TitleAgreementTest : public TitleTest, public testing::WithParamInterface<AgreementCase> {};

TEST_P(TitleAgreementTest, EachLegalLinkOpensItsPartOfTheAgreements) {
    OpenTitleAndWaitForIntro();
    ASSERT_TRUE(Tap(GetParam().button));
    ASSERT_TRUE(game::JQPopupAgreementManager::Instance);
    EXPECT_EQ(game::JQPopupAgreementManager::Instance->targetAnchor, GetParam().anchor);
}

INSTANTIATE_TEST_SUITE_P(
    Title, TitleAgreementTest,
    testing::Values(AgreementCase{"Privacy Button", game::JQPopupAgreementManager::Anchor::textBox_priv_a},
                    AgreementCase{"Terms Button", game::JQPopupAgreementManager::Anchor::textBox_tou_a}));

struct MoreGamesCase {
    const char* name;
    // No value leaves the term out of the texts altogether, which is a case apart from a term that
    // is there with nothing in it.
    std::optional<std::string> address;
    std::vector<std::string> opened;
};

class MoreGamesTest : public TitleTest, public testing::WithParamInterface<MoreGamesCase> {};

TEST_P(MoreGamesTest, ConfirmingOpensTheTranslatedAddressAndNothingElse) {
    engine::LanguageSource texts;
    texts.AddLanguage({"English", "en"});
    texts.SetText(0, "HQO/MoreGamesBody", "More?");
    if (GetParam().address) {
        texts.SetText(0, QTitleUI::moreGamesURLTerm, *GetParam().address);
    }
    // These texts replace the English ones from SetUp, so the header can be checked against a
    // known word. The fixture's reset removes them after the test.
    engine::Localization::Install(std::move(texts));
    OpenTitleAndWaitForIntro();
    ASSERT_TRUE(Tap("More Games Button"));
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupHeader(), "More?");
    WaitForPopup();
    Tap("Confirm");
    EXPECT_EQ(opened, GetParam().opened);
    // When nothing opens, exactly one log entry may name the term, so the same gap is not reported
    // twice. When the address opens, no entry names it.
    const auto& entries = log.sink().Entries();
    const auto aboutTheTerm = std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.message.find(QTitleUI::moreGamesURLTerm) != std::string::npos;
    });
    EXPECT_EQ(aboutTheTerm, GetParam().opened.empty() ? 1 : 0);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "holds no address"), GetParam().opened.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Title, MoreGamesTest,
    testing::Values(MoreGamesCase{"Set", "https://example.org/games", {"https://example.org/games"}},
                    MoreGamesCase{"Empty", "", {}}, MoreGamesCase{"Untranslated", std::nullopt, {}}),
    [](const testing::TestParamInfo<MoreGamesCase>& info) { return std::string(info.param.name); });

TEST_F(TitleTest, CancellingTheMoreGamesQuestionOpensNothing) {
    OpenTitleAndWaitForIntro();
    ASSERT_TRUE(Tap("More Games Button"));
    WaitForPopup();
    Tap("Cancel");
    EXPECT_TRUE(opened.empty());
    // An empty list alone would also come from a confirm that found no address; the missing
    // warning rules that out.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "holds no address"));
}

TEST_F(TitleTest, TheTitleSceneBuildsAndRunsItsIntroWithoutAComplaint) {
    OpenTitleAndWaitForIntro();
    // The messages are gathered into one string so that a failure prints all of them at once and
    // not just the first.
    std::string complaints;
    for (const auto& entry : log.sink().Entries()) {
        if (entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Warning) {
            complaints += entry.message + "\n";
        }
    }
    EXPECT_EQ(complaints, "");
}

} // namespace
} // namespace ui_test
