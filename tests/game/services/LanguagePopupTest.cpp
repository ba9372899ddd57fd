/*
 * Runs the language menu and its question against the shared confirm popup, both built by the
 * game's content functions. The fixture installs two languages and builds a scene with the overlay
 * manager, the popup and the menu. Submitting another language shows the menu's question object,
 * whose enabling asks the popup; the answer then changes the language or takes the selection back.
 * Opening and closing take real time, so the tests wait between an input and its check.
 */
#include "game/services/LanguagePopup.h"

#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/LanguageMenuLayout.h"
#include "game/services/LanguageMenu.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

using game::LanguageMenu;
using game::QGenericConfirmOverlay;

// The language menu of the content, with its question, beside the shared popup.
class LanguagePopupTest : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::PlatformServices::SetAnalytics(std::make_unique<engine::FakeAnalyticsSdk>());
        engine::LanguageSource source;
        const std::size_t english = source.AddLanguage({"English", "en"});
        const std::size_t german = source.AddLanguage({"German", "de"});
        // Only English has the question's text, which is enough because it is asked while English
        // is still current.
        source.SetText(english, "HQO/LanguageChangeBody", "Change the language now?");
        source.SetText(german, "LocalName", "Deutsch");
        engine::Localization::Install(std::move(source));
        BuildScene("Options", [this](engine::Scene&) {
            game::content::MakeOverlayManager().overlays.push_back(&game::content::MakeConfirmPopup());
            engine::GameObject& canvas = game::content::MakeScreenCanvas("Options", 10);
            menu = &game::content::MakeLanguageMenu(canvas.transform());
            menu->OnLanguageChosen.AddCallback(this, [this] { journal.push_back("chosen"); });
        });
        Step();
    }
    void TearDown() override {
        engine::PlatformServices::Reset();
        ScreenTest::TearDown();
    }

    game::LanguageButton& Button(const std::string& language) {
        for (const auto& button : menu->LanguageButtons) {
            if (button->LanguageName == language) {
                return *button;
            }
        }
        throw std::runtime_error("no button for " + language);
    }
    // Instance is tested first, so a scene without a popup counts as not showing.
    static bool PopupShowing() {
        return QGenericConfirmOverlay::Instance && QGenericConfirmOverlay::Instance->gameObject().activeSelf();
    }
    // Needs a popup in the scene, since it reads the header without testing Instance.
    static std::string Question() { return QGenericConfirmOverlay::Instance->header->text(); }
    bool QuestionObjectShown() const { return menu->Popup->activeSelf(); }
    // Selects German and submits, then lets the popup open.
    void AskForGerman() {
        Button("German").OnClicked();
        menu->Submit();
        StepRealSeconds(0.3f);
    }

    // Set while the scene is being built, so it is usable only after SetUp.
    LanguageMenu* menu = nullptr;
};

TEST_F(LanguagePopupTest, ConfirmingChangesTheLanguageAndHidesTheQuestion) {
    ASSERT_EQ(menu->LanguageButtons.size(), 2u);
    EXPECT_EQ(Button("German").Text(), "Deutsch");
    AskForGerman();
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(Question(), "Change the language now?");
    EXPECT_TRUE(QuestionObjectShown());
    Tap("Confirm");
    StepRealSeconds(0.4f);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");
    EXPECT_FALSE(QuestionObjectShown());
    EXPECT_EQ(journal, support::Journal{"chosen"});
}

TEST_F(LanguagePopupTest, CancellingRestoresTheSelectionAndTheNextSubmitAsksAgain) {
    AskForGerman();
    Tap("Cancel");
    StepRealSeconds(0.4f);
    // English was selected before German, and cancelling steps back to it.
    EXPECT_EQ(menu->CurrentSelectedLanguage.Get(), &Button("English"));
    EXPECT_FALSE(QuestionObjectShown());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    // A question is asked only when its object goes from hidden to shown. If the cancel had left
    // it shown, this submit would ask nothing.
    AskForGerman();
    EXPECT_TRUE(PopupShowing());
    EXPECT_TRUE(journal.empty());
}

TEST_F(LanguagePopupTest, AQuestionRefusedByABusyPopupHidesItsObjectSoTheNextSubmitAsks) {
    // Occupies the popup with a notice, so the menu's question cannot open.
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnNoticeOverlay("Busy", "", {}, false));
    AskForGerman();
    EXPECT_FALSE(QuestionObjectShown());
    EXPECT_EQ(Question(), "Busy");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the confirm popup is busy"));
    Tap("Confirm");
    StepRealSeconds(0.4f);
    ASSERT_FALSE(PopupShowing());
    // No new click is needed: the refusal leaves German selected, and the hidden object can be
    // enabled afresh.
    menu->Submit();
    StepRealSeconds(0.3f);
    EXPECT_TRUE(PopupShowing());
    EXPECT_EQ(Question(), "Change the language now?");
}

TEST_F(LanguagePopupTest, OnlyAFreshEnablingAsks) {
    engine::GameObject& object = Make("Bare Question");
    // Off until the callback is in place, because the enabling itself asks the question.
    object.SetActive(false);
    auto& bare = object.AddComponent<game::LanguagePopup>();
    bare.OnConfirm.AddCallback(this, [this] { journal.push_back("confirm"); });
    object.SetActive(true);
    StepRealSeconds(0.3f);
    ASSERT_TRUE(PopupShowing());
    Tap("Confirm");
    StepRealSeconds(0.4f);
    EXPECT_EQ(journal, support::Journal{"confirm"});
    object.SetActive(true); // still shown: no fresh enabling, no question
    StepRealSeconds(0.3f);
    EXPECT_FALSE(PopupShowing());
    // Without a menu nothing hides the object after the answer, so the test switches it off and on
    // to get a fresh enabling.
    object.SetActive(false);
    object.SetActive(true);
    StepRealSeconds(0.3f);
    EXPECT_TRUE(PopupShowing());
}

} // namespace
