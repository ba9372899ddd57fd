/*
 * Checks small UI widgets on a headless engine: a two-layer fill bar, a box sized to its text,
 * alignment by reading direction, and relays for pointer events. WidgetsTest supplies sized
 * rectangles and test languages, and WidgetPointerTest adds a canvas and simulated touches.
 * Widgets that work over time are advanced with Step, while language changes and touches are
 * checked straight after the call. Pointer listeners write to the journal, so one comparison
 * covers both which events came and their order.
 */
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/ui/AlignText.h"
#include "game/ui/ForceAlignText.h"
#include "game/ui/QButtonPointerHandler.h"
#include "game/ui/QKXSlider.h"
#include "game/ui/QNonDrawingGraphic.h"
#include "game/ui/QShiftButtonIconWithPress.h"
#include "game/ui/TextLink.h"
#include "game/ui/TextSizer.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextAlignment;

class WidgetsTest : public support::HeadlessTest {
protected:
    // The language is global state, so without this reset one test's choice would carry over into
    // the next.
    void TearDown() override { engine::Localization::Reset(); }

    engine::RectTransform& Box(const std::string& name, engine::Vector2 size, engine::Transform* parent = nullptr) {
        engine::RectTransform& rect = engine::EnsureRectTransform(Make(name, parent));
        rect.SetSizeDelta(size);
        return rect;
    }

    // English and a right-to-left test language.
    static void InstallLanguages(const std::string& current) {
        // The source is installed before a language is chosen, since current must name one of its
        // entries, by the display name and not by the short code.
        engine::LanguageSource source;
        source.AddLanguage({"English", "en"});
        source.AddLanguage({"Arabic", "ar", true, true});
        engine::Localization::Install(std::move(source));
        engine::Localization::SetLanguage(current);
    }
};

// --- the fill bar ---

struct SliderCase {
    const char* what;
    float from;
    float to;
    struct Look {
        int frame; // frames of 1/60 s after the call
        // A negative value means the fill is still on its way and must lie strictly between from
        // and to.
        float main;
        // A negative value has the same meaning here, but the check expects to < trailing < from,
        // so it suits shrinking bars alone.
        float trailing;
    };
    std::vector<Look> looks;
};

TEST_F(WidgetsTest, TheTrailingFillLagsWhenTheBarShrinksAndJumpsWhenItGrows) {
    // At 60 frames a second, frame 3 (0.05 s) catches the main fill halfway and frame 7 (0.12 s)
    // finds it arrived. Frame 17 (0.28 s) is just before the trailing fill lets go, frame 28 (0.47
    // s) is during its move and frame 37 (0.62 s) is just after its end.
    const SliderCase cases[] = {
        {"1 to 0.4: main in 0.1 s, trailing holds 0.3 s then follows by 0.6 s",
         1,
         0.4f,
         {{3, -1, 1}, {7, 0.4f, 1}, {17, 0.4f, 1}, {28, 0.4f, -1}, {37, 0.4f, 0.4f}}},
        {"0.2 to 0.7: trailing jumps when the main fill arrives",
         0.2f,
         0.7f,
         {{3, -1, 0.2f}, {7, 0.7f, 0.7f}, {40, 0.7f, 0.7f}}},
        {"above 1 acts as 1", 0.2f, 1.5f, {{7, 1, 1}}},
        {"below 0 acts as 0", 1, -2, {{7, 0, 1}, {40, 0, 0}}},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& slider = MakeWith<game::QKXSlider>("Slider");
        engine::Image& main = Make("Main", &slider.transform()).AddComponent<engine::Image>();
        engine::Image& trailing = Make("Trailing", &slider.transform()).AddComponent<engine::Image>();
        slider.mainImage = &main;
        slider.trailingImage = &trailing;
        // The images must be assigned before this call, which switches them to the filled type
        // that a fill amount needs.
        slider.SetTypesForImages();
        EXPECT_EQ(main.type(), engine::ImageType::Filled);
        // Sets both fills at once without a tween, so each row starts from a known state.
        slider.SetSliderValue(c.from, c.from);
        slider.TweenSliderToValue(c.to);
        int frame = 0;
        for (const auto& look : c.looks) {
            // Frames in a row are counted from the tween call, so only the difference is stepped:
            // 3, 7, 17, 28, 37 become steps of 3, 4, 10, 11 and 9. A row must therefore list its
            // frames in rising order.
            Step(look.frame - frame);
            frame = look.frame;
            SCOPED_TRACE("frame " + std::to_string(look.frame));
            if (look.main >= 0) {
                EXPECT_NEAR(main.fillAmount(), look.main, 1e-4f);
            } else {
                // The main fill can move either way, so the bounds are sorted first: 0.4 and 1 in
                // the first row, 0.2 and 0.7 in the second.
                EXPECT_GT(main.fillAmount(), std::min(c.from, c.to));
                EXPECT_LT(main.fillAmount(), std::max(c.from, c.to));
            }
            if (look.trailing >= 0) {
                EXPECT_NEAR(trailing.fillAmount(), look.trailing, 1e-4f);
            } else {
                EXPECT_GT(trailing.fillAmount(), c.to);
                EXPECT_LT(trailing.fillAmount(), c.from);
            }
        }
    }
}

TEST_F(WidgetsTest, SliderValuesAreClampedAndALaterValueReplacesOneOnItsWay) {
    auto& slider = MakeWith<game::QKXSlider>("Slider");
    engine::Image& main = Make("Main").AddComponent<engine::Image>();
    engine::Image& trailing = Make("Trailing").AddComponent<engine::Image>();
    slider.mainImage = &main;
    slider.trailingImage = &trailing;
    // The first argument sets the main fill and the second the trailing one, and each is clamped
    // to 0..1 by itself.
    slider.SetSliderValue(2, -1);
    EXPECT_EQ(main.fillAmount(), 1);
    EXPECT_EQ(trailing.fillAmount(), 0);

    slider.SetSliderValue(1, 1);
    slider.TweenSliderToValue(0.4f);
    // After 10 frames (0.17 s) the main fill has reached 0.4. The next call makes it grow to 0.8
    // while the trailing fill has to come down from 1. If the first tween were still alive, it
    // would pull the trailing fill on to 0.4.
    Step(10);
    slider.TweenSliderToValue(0.8f); // the trailing fill was still waiting at 1
    Step(40);
    EXPECT_NEAR(main.fillAmount(), 0.8f, 1e-4f);
    EXPECT_NEAR(trailing.fillAmount(), 0.8f, 1e-4f);
}

// --- the box that fits its text ---

TEST_F(WidgetsTest, ATextSizerOnOneAxisLeavesTheOtherAlone) {
    struct Case {
        const char* what;
        game::TextSizer::Mode axes;
        engine::Vector2 maxSize;
        // Expected size of the box, which starts at 300 by 200, so an axis the sizer does not
        // control keeps that number. In the clamped row the text width 60 is cut to 40 and the
        // padding of 20 then gives 60; clamping after the padding would give 40.
        engine::Vector2 size;
    };
    // "ten chars!" at size 10: 60 wide and 12 high; the padding adds (20, 10).
    const Case cases[] = {
        {"horizontal", game::TextSizer::Mode::Horizontal, {1000, 1e9f}, {80, 200}},
        {"horizontal, clamped before the padding", game::TextSizer::Mode::Horizontal, {40, 1e9f}, {60, 200}},
        {"vertical", game::TextSizer::Mode::Vertical, {1000, 1e9f}, {300, 22}},
        {"both", game::TextSizer::Mode::Both, {1000, 1e9f}, {80, 22}},
        {"none", game::TextSizer::Mode::None, {1000, 1e9f}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label is much larger than its text, which shows that the box is fitted to the text
        // and not to the label's rectangle.
        engine::RectTransform& label = Box("Label", {1000, 100});
        label.SetPosition({40, 70, 0});
        auto& text = label.gameObject().AddComponent<engine::Text>();
        text.SetFontSize(10);
        text.SetText("ten chars!");
        engine::RectTransform& box = Box("Box", {300, 200});
        auto& sizer = box.gameObject().AddComponent<game::TextSizer>();
        sizer.text = &text;
        sizer.controlAxes = c.axes;
        sizer.padding = {20, 10};
        sizer.maxSize = c.maxSize;
        Step();
        EXPECT_NEAR(box.size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(box.size().y, c.size.y, 1e-3f);
        // The position is taken over in each mode, even with None, where neither axis is resized.
        EXPECT_EQ(box.position(), label.position()); // snapped onto the text
    }
}

TEST_F(WidgetsTest, ATextSizerFollowsItsTextAndARefresh) {
    engine::RectTransform& label = Box("Label", {1000, 100});
    auto& text = label.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(10);
    text.SetText("abc");
    engine::RectTransform& box = Box("Box", {300, 200});
    auto& sizer = box.gameObject().AddComponent<game::TextSizer>();
    sizer.text = &text;
    sizer.SnapPosition = false;
    sizer.controlAxes = game::TextSizer::Mode::Horizontal;
    // By default the height has no upper limit, while the width stops at 1000.
    EXPECT_TRUE(std::isinf(sizer.maxSize.y));
    EXPECT_EQ(sizer.maxSize.x, 1000);
    Step();
    // Three characters at 6 units each give 18, with no padding by default; six characters give 36
    // below.
    EXPECT_FLOAT_EQ(box.size().x, 18);
    text.SetText("abcdef");
    Step();
    EXPECT_FLOAT_EQ(box.size().x, 36);
    // A new limit alone does not trigger a resize. Refresh asks for one, and the next Step raises
    // 36 to the minimum of 50.
    sizer.minSize = {50, 0};
    Step();
    EXPECT_FLOAT_EQ(box.size().x, 36); // nothing it watches changed
    sizer.Refresh();
    Step();
    EXPECT_FLOAT_EQ(box.size().x, 50);
    EXPECT_EQ(box.position(), engine::Vector3{}); // not snapped

    // The routine resizes at the end of the frame, whatever the per-frame check saw.
    sizer.minSize = {60, 0};
    // Starting the routine changes nothing yet: the box stays at 50 until the frame ends. No
    // Refresh is called here, so the change to 60 comes from the routine.
    sizer.StartRoutine(sizer.ResizeAtEndOfFrame());
    EXPECT_FLOAT_EQ(box.size().x, 50);
    Step();
    EXPECT_FLOAT_EQ(box.size().x, 60);
}

// --- alignment for the reading side ---

TEST_F(WidgetsTest, AlignTextKeepsPlainTextsOnTheReadingSideAndMirrorsRichOnes) {
    struct Case {
        const char* what;
        bool rich;
        TextAlignment authored;
        const char* language;
        TextAlignment shown;
    };
    const TextAlignment baselineLeft{engine::HorizontalAlignment::Left, engine::VerticalAlignment::Baseline};
    const TextAlignment baselineRight{engine::HorizontalAlignment::Right, engine::VerticalAlignment::Baseline};
    const TextAlignment justified{engine::HorizontalAlignment::Justified, engine::VerticalAlignment::Top};
    // For a plain text, left and right both mean the side where reading starts: left in English,
    // right in Arabic. A rich text keeps its authored side in English and swaps it in Arabic.
    // Centred and justified texts stay as they are, and the vertical part is kept in each row.
    const Case cases[] = {
        {"plain, authored right, English", false, TextAlignment::UpperRight(), "English", TextAlignment::UpperLeft()},
        {"plain, authored right, Arabic", false, TextAlignment::UpperRight(), "Arabic", TextAlignment::UpperRight()},
        {"plain, authored left, English", false, TextAlignment::MiddleLeft(), "English", TextAlignment::MiddleLeft()},
        {"plain, authored left, Arabic", false, TextAlignment::LowerLeft(), "Arabic", TextAlignment::LowerRight()},
        {"plain, centred, Arabic", false, TextAlignment::UpperCenter(), "Arabic", TextAlignment::UpperCenter()},
        {"rich, authored right, English", true, TextAlignment::UpperRight(), "English", TextAlignment::UpperRight()},
        {"rich, authored right, Arabic", true, TextAlignment::MiddleRight(), "Arabic", TextAlignment::MiddleLeft()},
        {"rich, authored left, English", true, TextAlignment::LowerLeft(), "English", TextAlignment::LowerLeft()},
        {"rich, authored left, Arabic", true, baselineLeft, "Arabic", baselineRight},
        {"rich, justified, Arabic", true, justified, "Arabic", justified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallLanguages(c.language);
        engine::GameObject& object = Make("Label");
        auto& text = object.AddComponent<engine::Text>();
        text.SetRichText(c.rich);
        text.SetAlignment(c.authored);
        // Added last, because the component takes the alignment it finds as the authored one and
        // applies its own at once, without a Step.
        object.AddComponent<game::AlignText>();
        EXPECT_EQ(text.alignment(), c.shown);

        // A change of language starts again from the authored alignment.
        engine::Localization::SetLanguage(std::string(c.language) == "English" ? "Arabic" : "English");
        // Going to the other language first makes this a real change, so the component has to work
        // out the alignment anew.
        engine::Localization::SetLanguage(c.language);
        EXPECT_EQ(text.alignment(), c.shown);
        // Removes the label before the next row installs its languages, and the Step gives the
        // removal a frame to finish.
        engine::Destroy(object);
        Step();
    }
}

TEST_F(WidgetsTest, ForceAlignTextPicksTheAlignmentOfTheLanguagesDirection) {
    InstallLanguages("English");
    engine::GameObject& object = Make("Label");
    // The object stays inactive while the two alignments are set, because the component applies
    // one of them when it becomes active.
    object.SetActive(false);
    auto& text = object.AddComponent<engine::Text>();
    auto& force = object.AddComponent<game::ForceAlignText>();
    force.Alignment_LTR = TextAlignment::MiddleCenter();
    force.Alignment_RTL = TextAlignment::LowerRight();
    object.SetActive(true);
    EXPECT_EQ(text.alignment(), TextAlignment::MiddleCenter());
    engine::Localization::SetLanguage("Arabic");
    // The whole alignment is replaced, not mirrored: the vertical part moves from middle to lower
    // as well.
    EXPECT_EQ(text.alignment(), TextAlignment::LowerRight());
    engine::Localization::SetLanguage("English");
    EXPECT_EQ(text.alignment(), TextAlignment::MiddleCenter());
}

// --- pointer relays ---

class WidgetPointerTest : public WidgetsTest {
protected:
    void SetUp() override {
        canvasObject = &Make("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    // A rectangle whose lower left corner sits at `lowerLeft` in the canvas.
    engine::RectTransform& Place(const std::string& name, engine::Vector2 lowerLeft, engine::Vector2 size) {
        engine::RectTransform& rect = Box(name, size, &canvasObject->transform());
        // With both anchors and the pivot in the lower left corner, the anchored position is that
        // corner itself and the size delta is the true size.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(lowerLeft);
        return rect;
    }
    void Pointer(engine::PointerPhase phase, engine::Vector2 at) {
        // Each call delivers one event with the same leading 0, so Began, Moved and Ended in a row
        // act as a single finger.
        engine::EventSystem::EnsureExists().Process({{0, phase, at}});
    }
    engine::Vector2 ScreenOf(const engine::RectTransform& rect, engine::Vector2 local) const {
        // Goes from the rectangle's own coordinates through world space to the screen, which is
        // needed once a camera draws the canvas and canvas units no longer match screen points.
        return canvas->WorldToScreen(rect.LocalToWorld(local));
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(WidgetPointerTest, APressedButtonShowsItsPressedIconUntilTheFingerLifts) {
    engine::RectTransform& button = Place("Button", {100, 100}, {200, 100});
    // The image gives the button a graphic that a touch can hit; the relay draws nothing itself.
    button.gameObject().AddComponent<engine::Image>();
    auto& relay = button.gameObject().AddComponent<game::QButtonPointerHandler>();
    auto& shift = button.gameObject().AddComponent<game::QShiftButtonIconWithPress>();
    engine::GameObject& up = Make("Up Icon", &button);
    engine::GameObject& down = Make("Down Icon", &button);
    down.SetActive(false);
    shift.unpressedIcon = &up;
    shift.pressedIcon = &down;
    // The relay and the icon switch do not know each other; these listeners connect them.
    relay.pointerDown.AddListener([&](engine::PointerEventData& data) {
        journal.push_back("down " + std::to_string(static_cast<int>(data.position.x)));
        shift.ShiftIconDown();
    });
    relay.pointerUp.AddListener([&](engine::PointerEventData&) {
        journal.push_back("up");
        shift.ShiftIconUp();
    });
    relay.pointerExit.AddListener([&](engine::PointerEventData&) { journal.push_back("exit"); });

    Pointer(engine::PointerPhase::Began, {150, 150});
    EXPECT_FALSE(up.activeSelf());
    EXPECT_TRUE(down.activeSelf());
    // The button spans x 100 to 300, so 600 is outside and raises the exit. The pressed icon
    // stays, since no listener changes it on exit, and the lift still reaches the button that took
    // the press.
    Pointer(engine::PointerPhase::Moved, {600, 150});
    Pointer(engine::PointerPhase::Ended, {600, 150});
    EXPECT_TRUE(up.activeSelf());
    EXPECT_FALSE(down.activeSelf());
    EXPECT_EQ(journal, (support::Journal{"down 150", "exit", "up"}));
}

TEST_F(WidgetPointerTest, AnInvisibleTargetDrawsNothingAndStillTakesTheTouchesInItsRectangle) {
    engine::RectTransform& area = Place("Area", {0, 0}, {400, 400});
    auto& target = area.gameObject().AddComponent<game::QNonDrawingGraphic>();
    auto& relay = area.gameObject().AddComponent<game::QButtonPointerHandler>();
    relay.pointerDown.AddListener([&](engine::PointerEventData&) { journal.push_back("down"); });
    // An ordinary image beside the target proves that the draw list is being built, so an empty
    // list cannot pass.
    Place("Drawn", {500, 0}, {100, 100}).gameObject().AddComponent<engine::Image>();
    std::vector<std::string> drawn;
    for (const engine::UiDrawItem& item : engine::BuildUiDrawList()) {
        drawn.push_back(item.name);
    }
    EXPECT_EQ(drawn, std::vector<std::string>{"Drawn"});
    EXPECT_FALSE(target.DrawsGeometry());
    Pointer(engine::PointerPhase::Began, {390, 390});
    Pointer(engine::PointerPhase::Ended, {390, 390});
    // x 410 lies beyond the target's right edge at 400 and before the image at 500, so this touch
    // hits neither.
    Pointer(engine::PointerPhase::Began, {410, 200});
    Pointer(engine::PointerPhase::Ended, {410, 200});
    EXPECT_EQ(journal, support::Journal{"down"});
}

TEST_F(WidgetPointerTest, ATextLinkRaisesTheLinkUnderTheFingerSeenThroughThePressCamera) {
    // A camera-drawn canvas whose camera looks from off the origin, so a point read without it would miss.
    engine::GameObject& eye = Make("UI Camera");
    eye.transform().SetPosition({5000, -3000, -100});
    auto& camera = eye.AddComponent<engine::Camera>();
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    // Places the canvas in front of its new camera before any point on it is converted to the
    // screen.
    engine::Canvas::UpdateAll();

    engine::RectTransform& label = Place("Label", {100, 1000}, {120, 100});
    auto& text = label.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(10); // "terms" covers x 54..84 of the first line, 88..100 above the bottom
    // The tag takes no width: "Read the " is 9 characters of 6 units, so the link starts at 54,
    // and its 5 letters end at 84.
    text.SetText("Read the <link=\"textBox_tou_a\">terms</link> now please");
    auto& link = label.gameObject().AddComponent<game::TextLink>();
    link.OnLinkClicked.AddListener(
        [&](const std::string& id, const std::string& shown) { journal.push_back(id + " / " + shown); });

    const auto tap = [&](engine::Vector2 local) {
        Pointer(engine::PointerPhase::Began, ScreenOf(label, local));
        Pointer(engine::PointerPhase::Ended, ScreenOf(label, local));
    };
    // y 95 is inside the first line for both taps, so x alone decides: 60 falls within 54..84 and
    // 30 does not.
    tap({60, 95});
    tap({30, 95}); // on the text, beside the link
    EXPECT_EQ(journal, support::Journal{"textBox_tou_a / terms"});
}

} // namespace
