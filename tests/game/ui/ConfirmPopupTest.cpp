/*
 * Drives the shared confirm popup through its static Spawn functions, then by taps or the back
 * key, and checks which action runs, which sound plays and when the popup closes. The fixture
 * builds a scene whose popup is registered with the overlay manager and starts hidden. Actions
 * write a word into the journal through Note, so one that runs twice or on the wrong path shows up
 * there. Opening and closing take real time, and a new request is refused until the popup is fully
 * closed, so the tests step through both.
 */
#include "engine/i18n/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "tests/game/ui/ScreenFixture.h"

namespace ui_test {
namespace {

using game::QGenericConfirmOverlay;

class ConfirmPopupTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        BuildScene("Popup", [](engine::Scene&) {
            game::content::MakeOverlayManager().overlays.push_back(&game::content::MakeConfirmPopup());
        });
        // The helpers below read Instance without testing it; a fatal failure here keeps the test
        // body from running.
        ASSERT_TRUE(QGenericConfirmOverlay::Instance);
        ASSERT_FALSE(Popup().gameObject().activeSelf());
    }

    static QGenericConfirmOverlay& Popup() { return *QGenericConfirmOverlay::Instance; }
    static bool Showing() { return Popup().gameObject().activeSelf(); }
    static std::string Label(const engine::Button& button) {
        return button.GetComponentInChildren<engine::Text>()->text();
    }
    // The position relative to the button's anchor, where an x of 0 is the centre.
    static engine::Vector2 At(const engine::Button& button) {
        return engine::EnsureRectTransform(button.gameObject()).anchoredPosition();
    }

    // The text is captured by value because the action runs long after this call has returned.
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
};

enum class Kind { Question, Notice, ErrorNotice };
enum class Input { Confirm, Cancel, BackKey, DoubleTap };

struct AnswerCase {
    const char* name;
    Kind kind;
    Input input;
    // The actions expected to run, in order; empty where the input closes the popup without one.
    support::Journal heard;
    const char* sound;
};

class PopupAnswerTest : public ConfirmPopupTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(PopupAnswerTest, EachInputRunsItsPathOnceWithItsSoundAndCloses) {
    const AnswerCase& c = GetParam();
    bool opened = false;
    switch (c.kind) {
    case Kind::Question:
        // The final false shows the texts as given; with true they are looked up as terms.
        opened = QGenericConfirmOverlay::SpawnConfirm("Q", "", Note("confirm"), Note("cancel"), false);
        break;
    case Kind::Notice:
        opened = QGenericConfirmOverlay::SpawnNoticeOverlay("N", "", Note("close"), false);
        break;
    case Kind::ErrorNotice:
        opened = QGenericConfirmOverlay::SpawnErrorNoticeOverlay("E", "", Note("close"), false);
        break;
    }
    ASSERT_TRUE(opened);
    // Lets the popup open before the input arrives.
    StepRealSeconds(0.2f);
    // A notice shows its one button: confirm for a notice, cancel for an error notice.
    const char* single = c.kind == Kind::ErrorNotice ? "Cancel" : "Confirm";
    switch (c.input) {
    case Input::Confirm:
        Tap("Confirm");
        break;
    case Input::Cancel:
        Tap("Cancel");
        break;
    case Input::BackKey:
        PressBack();
        break;
    case Input::DoubleTap:
        // The second tap meets a popup that is already closing and must run no action and play no
        // sound.
        Tap(single);
        Tap(single);
        break;
    }
    EXPECT_EQ(journal, c.heard);
    // The sum rules out a second sound of either kind, and the next check tells which one was
    // played.
    EXPECT_EQ(Starts("button_forward") + Starts("button_backward"), 1);
    EXPECT_EQ(Starts(c.sound), 1);
    EXPECT_TRUE(Showing()); // closing
    StepRealSeconds(0.3f);
    EXPECT_FALSE(Showing());
}

// For a question the back key does the same as cancel. An error notice carries its action on the
// cancel path, so there the back key runs it as well. The case names become part of the test
// names, so they must be unique and without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupAnswerTest,
    testing::Values(AnswerCase{"QuestionConfirm", Kind::Question, Input::Confirm, {"confirm"}, "button_forward"},
                    AnswerCase{"QuestionCancel", Kind::Question, Input::Cancel, {"cancel"}, "button_backward"},
                    AnswerCase{"QuestionBackKey", Kind::Question, Input::BackKey, {"cancel"}, "button_backward"},
                    AnswerCase{"QuestionDoubleTap", Kind::Question, Input::DoubleTap, {"confirm"}, "button_forward"},
                    AnswerCase{"NoticeOk", Kind::Notice, Input::Confirm, {"close"}, "button_forward"},
                    // The notice's action sits on the confirm path, which the back key does not take.
                    AnswerCase{"NoticeBackKey", Kind::Notice, Input::BackKey, {}, "button_backward"},
                    AnswerCase{"NoticeDoubleTap", Kind::Notice, Input::DoubleTap, {"close"}, "button_forward"},
                    AnswerCase{"ErrorOk", Kind::ErrorNotice, Input::Cancel, {"close"}, "button_backward"},
                    AnswerCase{"ErrorBackKey", Kind::ErrorNotice, Input::BackKey, {"close"}, "button_backward"},
                    AnswerCase{"ErrorDoubleTap", Kind::ErrorNotice, Input::DoubleTap, {"close"}, "button_backward"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(ConfirmPopupTest, ARequestIsRefusedWhileShowingAndClosingAndFromInsideAnAction) {
    // Starts as true, so a false afterwards proves both that the action ran and that its request
    // was refused.
    bool nestedOpened = true;
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnConfirm(
        "Q", "", [&] { nestedOpened = QGenericConfirmOverlay::SpawnNoticeOverlay("N", "", Note("nested"), false); },
        {}, false));
    EXPECT_FALSE(QGenericConfirmOverlay::SpawnConfirm("Again", "", Note("dropped"), Note("dropped"), false));
    StepRealSeconds(0.2f);
    Tap("Confirm");
    EXPECT_FALSE(nestedOpened);
    // The popup is still closing 0.25 s after the tap and is gone at 0.35 s. A request between
    // these points is refused, and its actions are dropped instead of being kept for later.
    StepRealSeconds(0.25f);
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(QGenericConfirmOverlay::SpawnErrorNoticeOverlay("Late", "", Note("dropped"), false));
    StepRealSeconds(0.1f);
    ASSERT_FALSE(Showing());
    EXPECT_TRUE(QGenericConfirmOverlay::SpawnConfirm("Next", "", Note("confirm"), {}, false));
    // No dropped action ran, and the last question has not been answered yet.
    EXPECT_TRUE(journal.empty());
}

TEST_F(ConfirmPopupTest, ANoticeCentresItsButtonAndTheNextQuestionShowsBothInPlace) {
    // Read before the first request, since a notice moves its button.
    const engine::Vector2 yesAt = At(*Popup().confirm);
    const engine::Vector2 noAt = At(*Popup().cancel);
    // If the button already stood at x 0, the centring check below would prove nothing.
    ASSERT_NE(yesAt.x, 0.0f);
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnNoticeOverlay("N", "", {}, false));
    EXPECT_FALSE(Popup().cancel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(At(*Popup().confirm).x, 0.0f);
    EXPECT_FLOAT_EQ(At(*Popup().confirm).y, yesAt.y);
    EXPECT_EQ(Label(*Popup().confirm), "OK");
    StepRealSeconds(0.2f);
    Tap("Confirm");
    StepRealSeconds(0.3f);
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnConfirm("Q", "B", {}, {}, false));
    // The notice hid one button, moved the other and changed its label. The popup is shared, so
    // the next question has to put all three back.
    EXPECT_TRUE(Popup().confirm->gameObject().activeSelf());
    EXPECT_TRUE(Popup().cancel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(At(*Popup().confirm).x, yesAt.x);
    EXPECT_FLOAT_EQ(At(*Popup().cancel).x, noAt.x);
    EXPECT_EQ(Popup().header->text(), "Q");
    EXPECT_EQ(Popup().body->text(), "B");
    EXPECT_EQ(Label(*Popup().confirm), "YES");
    EXPECT_EQ(Label(*Popup().cancel), "NO");
}

TEST_F(ConfirmPopupTest, ALocalizedQuestionFillsItsHeaderParameterAndShowsAnEmptyBody) {
    game::content::LoadTerms();
    // The list fills the header's parameter, here 450 nuts.
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnConfirm("Popup/PayForSpin", "", {}, {}, true, {"450"}));
    EXPECT_EQ(Popup().header->text(), "Spin the prize wheel for 450 nuts?");
    // The empty body gets the term "-", which shows nothing, so no text remains from an earlier
    // request.
    EXPECT_EQ(Popup().body->GetComponent<engine::Localize>()->term(), "-");
    EXPECT_EQ(Popup().body->text(), "");
    // These labels come from the terms; a request with plain texts shows YES and NO in capitals.
    EXPECT_EQ(Label(*Popup().confirm), "Yes");
    EXPECT_EQ(Label(*Popup().cancel), "No");
    // The question must be closed first, or the error notice below would be refused.
    PressBack();
    StepRealSeconds(0.3f);
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnErrorNoticeOverlay("Popup/KeyNotEnoughNuts", "", {}, true, {"50"}));
    EXPECT_EQ(Popup().header->text(), "The key costs 50 nuts.");
    EXPECT_EQ(Label(*Popup().cancel), "OK");
}

TEST_F(ConfirmPopupTest, WithoutAPopupInTheSceneARequestIsRefusedWithAnError) {
    // Replaces the fixture's scene, and the popup's Instance goes with it. The request must then
    // return false instead of using a missing popup.
    LoadScene("Bare", [](engine::Scene&) {});
    EXPECT_FALSE(QGenericConfirmOverlay::Instance);
    EXPECT_FALSE(QGenericConfirmOverlay::SpawnConfirm("Q", "", Note("confirm"), {}, false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no popup"));
}

} // namespace
} // namespace ui_test
