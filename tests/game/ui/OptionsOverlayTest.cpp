/*
 * Drives the options overlay on the title scene: the slides between its options, settings and
 * languages panels, the guard that refuses presses meanwhile, the back key, saving, the reset
 * question and the ways out of the screen. OpenOptions returns as soon as the overlay shows, with
 * the opening slide still running, so a test that wants its next guarded press accepted first
 * steps SlideTime. Tests that probe the guard act without that wait. Results are read from the
 * overlay's own fields and from the static state of audio, store and profile.
 */
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/QDataLoader.h"
#include "game/progression/PlayerManager.h"
#include "game/services/LanguageMenu.h"
#include "tests/game/ui/TitleFixture.h"

#include <array>
#include <cmath>

namespace ui_test {
namespace {

using game::QOptionsAndSettingsOverlay;

// A panel next to the one in view rests at W + P, 1130, or at W alone, 1080, depending on the move
// that put it there.
constexpr float W = 1080;
constexpr float P = 50;
// Past a panel slide of 0.5 s and the opening's 0.04 s wait.
constexpr float SlideTime = 0.6f;

class OptionsTest : public TitleTest {
protected:
    void OpenOptions() {
        OpenTitleAndWaitForIntro();
        ASSERT_FALSE(OptionsShowing()) << "hidden once woken";
        ASSERT_TRUE(Tap("Options Button"));
        ASSERT_TRUE(OptionsShowing());
    }

    static std::array<float, 3> PanelXs() {
        const QOptionsAndSettingsOverlay& o = Options();
        return {o.optionsOverlay->localPosition().x, o.settingsOverlay->localPosition().x,
                o.languagesOverlay->localPosition().x};
    }
    // False from the press that starts a slide until the overlay accepts presses again.
    static bool Guard() { return Options().allowedToClick; }
    // The icon is the button's first child, and its sprite name tells on from off.
    static std::string MusicIcon() {
        return Options()
            .musicButton->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<engine::Image>()
            ->sprite();
    }
    // Gives null when no button carries the name, so the caller has to check. Empty entries in the
    // list are skipped.
    static game::LanguageButton* LanguageNamed(const std::string& name) {
        for (const auto& button : Options().LanguageScreen->LanguageButtons) {
            if (button && button->LanguageName == name) {
                return button.Get();
            }
        }
        return nullptr;
    }
};

// One press of a walk through the panels: the button, the x positions at which options, settings
// and languages come to rest, in that order, and whether the overlay still shows afterwards.
struct PanelStep {
    const char* tap;
    std::array<float, 3> xs;
    bool showing;
    // An operation tried while the slide runs, which the guard refuses.
    void (QOptionsAndSettingsOverlay::*early)();
};

// The steps are one continuous walk, each starting where the one before ended, so their order
// cannot change. With languages in view the options rest at -2 * 1080 - 50 = -2210 and the
// settings at -1130. Closing languages brings the settings back to 0 with a neighbour 1130 away on
// either side.
TEST_F(OptionsTest, EachButtonSlidesThePanelsToTheirPlacesAndLocksTheButtonsWhileTheySlide) {
    OpenTitleAndWaitForIntro();
    const std::vector<PanelStep> steps = {
        {"Options Button", {0, W, W}, true, &QOptionsAndSettingsOverlay::OnSettings},
        {"Settings Button", {-W - P, 0, W + P}, true, &QOptionsAndSettingsOverlay::OnLanguages},
        {"Languages Button", {-2 * W - P, -W - P, 0}, true, &QOptionsAndSettingsOverlay::OnCloseLanguages},
        {"Close Languages Button", {-W - P, 0, W + P}, true, &QOptionsAndSettingsOverlay::OnCloseSettings},
        {"Close Settings Button", {0, W, 2 * W}, true, &QOptionsAndSettingsOverlay::OnSettings},
        {"Close Options Button", {W, W, 2 * W}, false, &QOptionsAndSettingsOverlay::OnCloseOptions},
    };
    for (const PanelStep& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(Tap(step.tap));
        ASSERT_TRUE(OptionsShowing());
        EXPECT_FALSE(Guard());
        // Read after the tap has taken effect and before the early call, so equal values
        // afterwards show that the early call changed nothing.
        const bool settings = Options().inSettings;
        const bool languages = Options().inLanguages;
        (Options().*step.early)();
        EXPECT_EQ(Options().inSettings, settings);
        EXPECT_EQ(Options().inLanguages, languages);
        StepRealSeconds(SlideTime);
        const auto xs = PanelXs();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], step.xs[i], 0.01f) << "panel " << i;
        }
        EXPECT_EQ(OptionsShowing(), step.showing);
        // This holds for the closing step too: a closed overlay must not stay locked for its next
        // opening.
        EXPECT_TRUE(Guard());
    }
}

TEST_F(OptionsTest, TheBackgroundDimsAndTheOverlayHidesBeforeItsPanelHasLeft) {
    OpenOptions();
    StepRealSeconds(0.25f);
    EXPECT_FLOAT_EQ(Options().bg->color().a, 0.5f);
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Languages Button");
    StepRealSeconds(0.25f);
    // The languages panel dims the title further than the 0.5 of the options, and stepping back to
    // the settings has to restore 0.5.
    EXPECT_FLOAT_EQ(Options().bg->color().a, 0.9f);
    StepRealSeconds(SlideTime);
    PressBack();
    PressBack(); // spent: the close runs its slide
    StepRealSeconds(SlideTime);
    EXPECT_FLOAT_EQ(Options().bg->color().a, 0.5f);
    EXPECT_FALSE(Options().LanguageScreen->gameObject().activeSelf()) << "put away when its panel left";
    PressBack();
    StepRealSeconds(SlideTime);

    Tap("Close Options Button");
    StepRealSeconds(0.25f);
    EXPECT_TRUE(OptionsShowing());
    // Now 0.35 s after the press. The closing fade is over after 0.1 + 0.2 = 0.3 s, but the
    // panel's slide takes 0.5 s, so the overlay is hidden with its panel still short of W, and the
    // guard is already released.
    StepRealSeconds(0.1f);
    EXPECT_FALSE(OptionsShowing());
    EXPECT_GT(std::abs(Options().optionsOverlay->localPosition().x - W), 1.0f) << "hidden mid-slide";
    EXPECT_TRUE(Guard());
}

TEST_F(OptionsTest, TheSlidesAndTheClosingFadeRunOnEngineTimeAndTheDimmingOnRealTime) {
    OpenTitleAndWaitForIntro();
    // At half speed the opening's 0.54 s of engine time last 1.08 s. The checks fall at 0.25 s,
    // when the dimming is already complete, at 0.85 s with the guard still closed, and at 1.15 s
    // with the panel in place.
    engine::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(Tap("Options Button"));
    StepRealSeconds(0.25f);
    EXPECT_FLOAT_EQ(Options().bg->color().a, 0.5f);
    // 0.04 s and a 0.5 s slide of engine time take twice as long here.
    StepRealSeconds(0.6f);
    EXPECT_FALSE(Guard());
    StepRealSeconds(0.3f);
    EXPECT_NEAR(PanelXs()[0], 0, 0.01f);
    EXPECT_TRUE(Guard());

    // 0.1 s and a 0.2 s fade of engine time.
    Tap("Close Options Button");
    // The closing's 0.3 s of engine time last 0.6 s here, so the overlay still shows at 0.5 s and
    // is gone at 0.65 s.
    StepRealSeconds(0.5f);
    EXPECT_TRUE(OptionsShowing());
    StepRealSeconds(0.15f);
    EXPECT_FALSE(OptionsShowing());
}

TEST_F(OptionsTest, TheBackKeyStepsBackPanelByPanelAndThenCloses) {
    OpenOptions();
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Languages Button");
    StepRealSeconds(SlideTime);
    ASSERT_TRUE(Options().inLanguages);

    PressBack();
    EXPECT_FALSE(Options().inLanguages);
    EXPECT_TRUE(Options().inSettings);
    StepRealSeconds(SlideTime);
    PressBack();
    EXPECT_FALSE(Options().inSettings);
    StepRealSeconds(SlideTime);
    EXPECT_NEAR(PanelXs()[0], 0, 0.01f);
    PressBack();
    StepRealSeconds(0.35f);
    EXPECT_FALSE(OptionsShowing());
    EXPECT_FALSE(PopupShowing()) << "the title left the press to the options";
}

TEST_F(OptionsTest, ABackKeySpentOnTheOpeningSlideLeavesTheKeyArmed) {
    OpenOptions();
    StepRealSeconds(0.1f);
    // This press comes 0.1 s into the opening, so the guard refuses it. The overlay has to keep
    // listening for the key all the same, or the second press would do nothing.
    PressBack();
    StepRealSeconds(SlideTime);
    ASSERT_TRUE(OptionsShowing()) << "refused by the guard";
    PressBack();
    StepRealSeconds(0.35f);
    EXPECT_FALSE(OptionsShowing());
}

TEST_F(OptionsTest, TheBackKeyUnderTheResetQuestionOnlyAnswersTheQuestion) {
    OpenOptions();
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Reset Button");
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(PopupHeader(), "Erase all progress, nuts and unlocks? This cannot be undone.");
    WaitForPopup();
    PressBack();
    WaitForPopupToClose();
    EXPECT_FALSE(PopupShowing());
    // Had the press reached the overlay as well, it would have stepped back from the settings to
    // the options.
    EXPECT_TRUE(Options().inSettings);
    EXPECT_NEAR(PanelXs()[1], 0, 0.01f);
    EXPECT_FALSE(LeavingFor("Title"));
}

TEST_F(OptionsTest, MuteSwitchesAskForNoSaveAndClosingEachPanelAsksForOne) {
    OpenOptions();
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    // The counter is 0 while no save is pending, rises above 0 when one is asked for and is back
    // at 0 once the save has run.
    ASSERT_EQ(game::QDataLoader::framesTillSave, 0);
    EXPECT_EQ(MusicIcon(), "Options/MusicOn");

    Tap("Music Button");
    EXPECT_TRUE(game::QAudioManager::MusicMuted);
    EXPECT_EQ(MusicIcon(), "Options/MusicOff");
    Tap("Sound Button");
    EXPECT_TRUE(game::QAudioManager::SfxMuted);
    EXPECT_EQ(game::QDataLoader::framesTillSave, 0);

    Tap("Close Settings Button");
    EXPECT_GT(game::QDataLoader::framesTillSave, 0);
    StepRealSeconds(SlideTime);
    ASSERT_EQ(game::QDataLoader::framesTillSave, 0) << "the save ran";
    Tap("Close Options Button");
    EXPECT_GT(game::QDataLoader::framesTillSave, 0);
}

TEST_F(OptionsTest, TheMuteButtonsShowTheStoredStateFromTheStart) {
    // The scene is loaded directly because OpenTitleAndWaitForIntro would run past the first
    // frame, leaving no moment to set the flag before the overlay wakes.
    engine::EventSystem::EnsureExists();
    LoadScene("Title", game::content::BuildTitleScene);
    // The loaded record brought its flags; the overlay wakes in the first frame.
    game::QAudioManager::MusicMuted = true;
    Step();
    EXPECT_EQ(MusicIcon(), "Options/MusicOff");
    // The sound flag was left alone, so this icon shows that each button follows its own flag.
    const auto* soundIcon =
        Options().sfxButton->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(soundIcon->sprite(), "Options/SoundOn");
}

TEST_F(OptionsTest, TheVersionTextIsTheVersionAndTheBuildNumber) {
    EXPECT_EQ(QOptionsAndSettingsOverlay::VersionText("0.1.0"), "0.1.0 (41)");
    // The version is used as it stands, without parsing, so a suffix such as "beta" survives.
    EXPECT_EQ(QOptionsAndSettingsOverlay::VersionText("2.0 beta"), "2.0 beta (41)");
    OpenOptions();
    Step();
    EXPECT_EQ(Options().versionText->text(),
              QOptionsAndSettingsOverlay::VersionText(engine::Application::Version()));
}

TEST_F(OptionsTest, AConfirmedResetErasesEverythingAndReloadsTheTitle) {
    OpenOptions();
    // One value in the store and one in the profile in memory, because the reset has to clear
    // both.
    engine::Store::Current().SetInt("SEEN_GDPR", 1);
    game::PlayerManager::Instance().CoinCount = 99;
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Reset Button");
    WaitForPopup();
    // The music is fetched before the confirmation, so that the test can still ask this same
    // object afterwards whether it went back to the pool.
    const auto loop = game::QAudioManager::GetMusic(1);
    Tap("Confirm");
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 0u);
    EXPECT_FALSE(engine::Store::Current().HasKey("SEEN_GDPR"));
    EXPECT_TRUE(LeavingFor("Title"));
    ExpectFadeToBlack(0.5f, true);
    EXPECT_TRUE(loop->InPool());
}

TEST_F(OptionsTest, ASubmitDuringASlideStopsTheMusicButStaysAndALaterOneReloadsInTheNewLanguage) {
    OpenOptions();
    StepRealSeconds(SlideTime);
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Languages Button");
    const auto loop = game::QAudioManager::GetMusic(1);
    // Called directly while the languages panel slides in: the guard holds back the leaving, but
    // not the stopping of the music.
    Options().OnSubmitLanguage();
    EXPECT_FALSE(LeavingFor("Title"));
    StepRealSeconds(SlideTime);
    EXPECT_TRUE(loop->InPool()) << "the music goes even so";

    game::LanguageButton* german = LanguageNamed("German");
    ASSERT_NE(german, nullptr);
    // The tap only picks a language. Submitting starts the fade, and the language changes at its
    // end, so the texts on screen do not switch while they can still be seen.
    TapAt(CentreOf(*german->GetComponent<engine::Button>()));
    ASSERT_TRUE(Tap("Submit Language"));
    EXPECT_TRUE(LeavingFor("Title"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English") << "applied once the screen is black";
    ExpectFadeToBlack(0.5f, false);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
}

TEST_F(OptionsTest, CreditsLeaveEvenWhileAPanelSlides) {
    OpenOptions();
    ASSERT_FALSE(Guard());
    // Credits do not ask the guard, unlike the panel buttons, so leaving works during the opening
    // slide.
    Options().OnCredits();
    EXPECT_TRUE(LeavingFor("Credits"));
    ExpectFadeToBlack(0.2f, true);
    // One sound comes from opening the options and one from the credits.
    EXPECT_EQ(Starts("button_forward"), 2);
}

TEST_F(OptionsTest, RateUsAndNotificationsOnlySoundWithoutAStorePage) {
    OpenOptions();
    StepRealSeconds(SlideTime);
    Tap("Rate Button");
    Tap("Settings Button");
    StepRealSeconds(SlideTime);
    Tap("Notifications Button");
    EXPECT_TRUE(opened.empty());
    // Four taps, four sounds: Options, Rate, Settings and Notifications. The two that lead nowhere
    // still sound.
    EXPECT_EQ(Starts("button_forward"), 4);
}

TEST_F(OptionsTest, RateUsOpensTheStorePageWhenTheBuildHasOne) {
    OpenOptions();
    // The address is what makes the rate button open something; in the test above, which sets
    // none, nothing is opened.
    Options().storePageURL = "https://example.org/app";
    Tap("Rate Button");
    EXPECT_TRUE(opened.empty()) << "refused while the panel slides in";
    StepRealSeconds(SlideTime);
    Tap("Rate Button");
    // A single entry shows that the refused tap was dropped and not kept for later.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/app"});
}

} // namespace
} // namespace ui_test
