#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace {

using engine::FillMethod;
using engine::PointerPhase;
using engine::UiRect;
using engine::Vector2;

// A 400 x 400 viewport at (100, 100) with a 1200 x 400 content that starts at the viewport's left edge.
class ScrollRectTest : public uitest::UiFixture {
protected:
    ScrollRectTest() {
        engine::Image& view = ImageBox("view", canvasObject->transform(), {100, 100}, {400, 400});
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        content = &engine::EnsureRectTransform(Box("content", view.transform(), {0, 0}, {1200, 400}));
        scroll->SetContent(content);
        scroll->SetVertical(false);
    }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionsMapTheHiddenLength) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -800);
    scroll->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
    // Content that fits the view reads 0 (or 1 once past its start).
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, VelocityDeceleratesByTheRatePerSecond) {
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVelocity({-300, 0});
    const float start = content->anchoredPosition().x;
    for (int i = 0; i < 60; ++i) {
        scroll->StepMotion(1.0f / 60);
    }
    EXPECT_NEAR(scroll->velocity().x, -300 * 0.135f, 0.5f);
    // The distance is the integral of v0 · rate^t over one second.
    const float expected = -300 * (1 - 0.135f) / std::log(1 / 0.135f);
    EXPECT_NEAR(content->anchoredPosition().x - start, expected, 3);
    for (int i = 0; i < 600; ++i) {
        scroll->StepMotion(1.0f / 60);
    }
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0})); // at rest below one unit per second
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEndAndElasticSpringsBack) {
    scroll->SetMovementType(engine::ScrollMovement::Clamped);
    scroll->SetHorizontalNormalizedPosition(0.9f);
    scroll->SetVelocity({-2000, 0});
    for (int i = 0; i < 30; ++i) {
        scroll->StepMotion(1.0f / 60);
    }
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));

    scroll->SetMovementType(engine::ScrollMovement::Elastic);
    content->SetAnchoredPosition({100, 0}); // pulled 100 past the left end
    for (int i = 0; i < 120; ++i) {
        scroll->StepMotion(1.0f / 60);
    }
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
    scroll->SetHorizontalNormalizedPosition(0.5f); // content at -400
    Pointer(0, PointerPhase::Began, {300, 300});
    Pointer(0, PointerPhase::Moved, {280, 300}); // begins the drag (20 pixels) from where the pointer is now
    EXPECT_TRUE(scroll->dragging());
    Pointer(0, PointerPhase::Moved, {200, 305});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -480);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0); // the vertical axis is off
    Pointer(0, PointerPhase::Ended, {200, 305});
    EXPECT_FALSE(scroll->dragging());

    // Past the end the content follows less than the pointer.
    Pointer(1, PointerPhase::Began, {450, 300});
    Pointer(1, PointerPhase::Moved, {430, 300});
    Pointer(1, PointerPhase::Moved, {-600, 300}); // 710 past the end
    EXPECT_GT(content->anchoredPosition().x, -1200);
    EXPECT_LT(content->anchoredPosition().x, -800);
}

TEST_F(ScrollRectTest, ADisabledScrollViewIgnoresDrags) {
    scroll->SetEnabled(false);
    Pointer(0, PointerPhase::Began, {300, 300});
    Pointer(0, PointerPhase::Moved, {200, 300});
    EXPECT_FALSE(scroll->dragging());
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

TEST(ImageFillTest, LinearFillsKeepTheirOrigin) {
    const UiRect area{0, 0, 100, 50};
    struct Case {
        FillMethod method;
        int origin;
        UiRect filled;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, engine::FillOrigin::Left, {0, 0, 25, 50}},
        {FillMethod::Horizontal, engine::FillOrigin::Right, {75, 0, 25, 50}},
        {FillMethod::Vertical, engine::FillOrigin::Bottom, {0, 0, 100, 12.5f}},
        {FillMethod::Vertical, engine::FillOrigin::Top, {0, 37.5f, 100, 12.5f}},
    };
    for (const Case& c : cases) {
        const auto shape = engine::FillShapeOf(area, c.method, c.origin, true, 0.25f);
        ASSERT_EQ(shape.size(), 4u);
        EXPECT_EQ(shape[0], c.filled.min());
        EXPECT_EQ(shape[2], c.filled.max());
    }
    EXPECT_TRUE(engine::FillShapeOf(area, FillMethod::Horizontal, 0, true, -1).empty());
    EXPECT_EQ(engine::FillShapeOf(area, FillMethod::Radial360, 0, true, 7).size(), 4u); // clamped: full
}

TEST(ImageFillTest, RadialFillSweepsFromItsOrigin) {
    const UiRect area{-50, -50, 100, 100};
    // A quarter from the bottom, clockwise: centre, bottom middle, the lower left corner, left middle.
    auto shape =
        engine::FillShapeOf(area, FillMethod::Radial360, engine::FillOrigin::RadialBottom, true, 0.25f);
    ASSERT_EQ(shape.size(), 4u);
    EXPECT_EQ(shape[0], (Vector2{0, 0}));
    EXPECT_NEAR(shape[1].x, 0, 1e-4);
    EXPECT_NEAR(shape[1].y, -50, 1e-4);
    EXPECT_NEAR(shape[2].x, -50, 1e-4);
    EXPECT_NEAR(shape[2].y, -50, 1e-4);
    EXPECT_NEAR(shape[3].x, -50, 1e-4);
    EXPECT_NEAR(shape[3].y, 0, 1e-3);

    // Counter-clockwise from the top, an eighth: up to the upper left corner.
    shape = engine::FillShapeOf(area, FillMethod::Radial360, engine::FillOrigin::RadialTop, false, 0.125f);
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_NEAR(shape[2].x, -50, 1e-3);
    EXPECT_NEAR(shape[2].y, 50, 1e-3);

    // Three quarters from the right, clockwise, passes three corners.
    shape = engine::FillShapeOf(area, FillMethod::Radial360, engine::FillOrigin::RadialRight, true, 0.75f);
    EXPECT_EQ(shape.size(), 6u);
}

TEST_F(ScrollRectTest, ImagesReportTheirShapeAndClampTheirFill) {
    engine::Image& bar = ImageBox("bar", canvasObject->transform(), {0, 0}, {200, 20});
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    bar.SetFillAmount(0.5f);
    const auto shape = bar.FillShape(); // local space: the pivot is the lower left corner
    EXPECT_EQ(shape[2], (Vector2{100, 20}));
}

TEST_F(ScrollRectTest, TextsMeasureAndFindLinksOnScreen) {
    engine::GameObject& box = Box("label", canvasObject->transform(), {100, 1000}, {120, 100});
    auto& text = box.AddComponent<engine::Text>();
    text.SetFontSize(10); // 6 units a character, 12 a line
    text.SetText("Read the <link=\"textBox_tou_a\">terms</link> now please");
    EXPECT_FLOAT_EQ(text.preferredWidth(), 6 * 25);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 24); // "Read the terms now" / "please" in 120
    EXPECT_EQ(text.GetPreferredValues(60), (Vector2{54, 36}));
    const UiRect bounds = text.textBounds();
    EXPECT_FLOAT_EQ(bounds.height, 24);
    EXPECT_FLOAT_EQ(bounds.y, 100 - 24); // top aligned in the 100-high rectangle

    // "terms" covers x 54..84 of the first line, which is 88..100 above the rectangle's bottom.
    const auto hit = text.FindLinkAt({100 + 60, 1000 + 95});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, "textBox_tou_a");
    EXPECT_EQ(hit->text, "terms");
    EXPECT_FALSE(text.FindLinkAt({100 + 30, 1000 + 95}).has_value());

    text.SetText("no links");
    EXPECT_FALSE(text.FindLinkAt({100 + 60, 1000 + 95}).has_value()); // the layout follows the text
}

} // namespace

namespace {

using engine::UiRect;
using engine::Vector2;

class CanvasModeTest : public uitest::UiFixture {};

TEST_F(CanvasModeTest, CameraCanvasReadsTouchesThroughItsCamera) {
    engine::GameObject& eye = engine::GameObject::Create("UICamera");
    eye.transform().SetPosition({5000, 3000, -10});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(480); // two pixels per world unit
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    EXPECT_EQ(canvas->EventCamera(), &camera);
    EXPECT_EQ(canvasRect().rect().size(), (Vector2{1080, 1920})); // still one canvas unit per pixel
    EXPECT_EQ(canvasRect().position(), (engine::Vector3{5000, 3000, 90}));

    engine::Image& corner = ImageBox("corner", canvasObject->transform(), {0, 0}, {100, 100});
    // The box covers pixels 0..100; in the world it is 50 units wide, from the view's lower left corner.
    const auto world = corner.rectTransform().GetWorldCorners();
    EXPECT_NEAR(world[0].x, 5000 - 270, 1e-2);
    EXPECT_NEAR(world[2].x - world[0].x, 50, 1e-3);
    int clicks = 0;
    corner.gameObject().AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
    Tap({90, 90});
    Tap({110, 90});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas->WorldToScreen(world[2]), (Vector2{100, 100}));

    eye.transform().SetPosition({5000, 3500, -10}); // the camera climbs; the canvas goes with it
    app.Frame(1.0f / 60);
    EXPECT_EQ(canvasRect().position(), (engine::Vector3{5000, 3500, 90}));
}

TEST_F(CanvasModeTest, CanvasesFollowTheScreenSize) {
    canvasObject->AddComponent<engine::CanvasScaler>(); // 1080 x 1920, matched on the width
    engine::Screen::SetSize(540, 1200);
    engine::Canvas::UpdateAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvasRect().rect().size(), (Vector2{1080, 2400}));
    canvasObject->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
    engine::Canvas::UpdateAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1200.0f / 1920);
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(CanvasModeTest, TouchesOfTheFrameDriveTheInterface) {
    engine::Image& image = ImageBox("button", canvasObject->transform(), {0, 0}, {100, 100});
    auto& button = image.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine::Input::Inject().Press(4, {20, 30});
    app.Frame(1.0f / 60);
    engine::Input::Inject().Release(4, {20, 30});
    app.Frame(1.0f / 60);
    app.Frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasModeTest, ImagesTakeTheirSpriteSizeAndAspect) {
    engine::SpriteCatalogue::Register("Test_Wide", {{200, 100}});
    engine::Image& image = ImageBox("icon", canvasObject->transform(), {0, 0}, {10, 10});
    image.SetSprite("Test_Wide");
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().rect().size(), (Vector2{200, 100}));
    image.rectTransform().SetSizeDelta({100, 100});
    image.SetPreserveAspect(true);
    EXPECT_EQ(image.DrawRect(), (UiRect{0, 25, 100, 50}));
    EXPECT_EQ(image.FillShape()[0], (Vector2{0, 25}));
}

} // namespace

namespace {

class DropdownTest : public uitest::UiFixture {
protected:
    DropdownTest() {
        engine::Image& box = ImageBox("choice", canvasObject->transform(), {100, 1000}, {300, 60});
        dropdown = &box.gameObject().AddComponent<engine::Dropdown>();
        auto& label = Box("caption", box.transform(), {0, 0}, {300, 60}).AddComponent<engine::Text>();
        label.SetRaycastTarget(false);
        dropdown->SetCaptionText(&label);
        dropdown->onValueChanged.AddListener([this](int v) { notices.push_back(v); });
    }

    engine::Dropdown* dropdown = nullptr;
    std::vector<int> notices;
};

TEST_F(DropdownTest, ValuesClampShowInTheCaptionAndNotify) {
    dropdown->AddOptions({"Desert", "Forest"});
    dropdown->AddOptionData({engine::DropdownOption("Underground")});
    EXPECT_EQ(dropdown->captionText()->text(), "Desert");
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText()->text(), "Underground");
    dropdown->SetValue(2); // unchanged: no notice
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->captionText()->text(), "Forest");
    dropdown->SetValue(-4);
    EXPECT_EQ(notices, (std::vector<int>{2, 0}));
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText()->text(), "");
}

TEST_F(DropdownTest, TheOpenListPicksAnOptionAndAClickOutsideClosesIt) {
    dropdown->AddOptions({"Desert", "Forest", "Underground"});
    ImageBox("under the list", canvasObject->transform(), {100, 800}, {300, 200}); // drawn over the dropdown
    Tap({200, 1030});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->ListItems().size(), 3u);

    Tap({200, 850}); // the third row, over the later image
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(notices, std::vector<int>{2});

    Tap({200, 1030});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({900, 200}); // anywhere else
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(notices, std::vector<int>{2});
    app.RunFrames(1, 1.0f / 60); // the closed lists go at the end of the frame

    dropdown->SetInteractable(false);
    Tap({200, 1030});
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, DestroyingAnOpenDropdownTakesItsListAlong) {
    dropdown->AddOptions({"a", "b"});
    dropdown->Show();
    engine::Destroy(dropdown->gameObject());
    app.RunFrames(1, 1.0f / 60);
    EXPECT_TRUE(engine::EventSystem::RaycastAll({900, 200}).empty()); // the blocker went too
}

} // namespace

namespace {

using engine::FillMethod;
using engine::Vector2;

class UiDrawListTest : public uitest::UiFixture {};

TEST_F(UiDrawListTest, ListsWhatIsShownBackToFrontInPixels) {
    canvasObject->AddComponent<engine::CanvasScaler>().SetReferenceResolution(
        {2160, 3840}); // 2 units a pixel
    engine::GameObject& group = Box("group", canvasObject->transform(), {0, 0}, {400, 400});
    auto& fade = group.AddComponent<engine::CanvasGroup>();
    fade.SetAlpha(0.5f);
    engine::Image& bar = ImageBox("bar", group.transform(), {0, 0}, {200, 40});
    bar.SetColor({1, 0, 0, 0.8f});
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    Box("touch only", group.transform(), {0, 0}, {10, 10}).AddComponent<engine::NonDrawingGraphic>();
    ImageBox("hidden", group.transform(), {0, 0}, {10, 10}).gameObject().SetActive(false);
    auto& label = Box("label", canvasObject->transform(), {0, 200}, {200, 100}).AddComponent<engine::Text>();
    label.SetFontSize(20);
    label.SetText("a <color=#00FF00>b</color>");

    engine::GameObject& overObject = engine::GameObject::Create("Over");
    auto& over = overObject.AddComponent<engine::Canvas>();
    over.SetSortingOrder(10);
    ImageBox("cover", overObject.transform(), {0, 0}, {1080, 1920});
    canvas->SetSortingOrder(20); // now the first canvas is drawn last

    const auto items = engine::BuildUiDrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->gameObject().name(), "cover");
    const engine::UiDrawItem& fill = items[1];
    EXPECT_EQ(fill.sprite, "");
    EXPECT_FLOAT_EQ(fill.color.a, 0.4f);
    ASSERT_EQ(fill.outline.size(), 4u);
    EXPECT_EQ(fill.outline[0], (Vector2{0, 0}));
    EXPECT_EQ(fill.outline[2], (Vector2{50, 20})); // half of 200 units is 100 units, 50 pixels
    const engine::UiDrawItem& text = items[2];
    EXPECT_EQ(text.kind, engine::UiDrawKind::Text);
    ASSERT_EQ(text.glyphs.size(), 2u); // the space is not drawn
    EXPECT_FLOAT_EQ(text.glyphs[0].pixelSize, 10);
    EXPECT_EQ(text.glyphs[1].color, engine::Color::Green());
    EXPECT_EQ(text.glyphs[1].corners[0], (Vector2{12, 138})); // 24 units in, 24 down from the top (300)
}

TEST_F(UiDrawListTest, MasksGiveAClip) {
    engine::GameObject& viewport = Box("viewport", canvasObject->transform(), {100, 100}, {200, 200});
    viewport.AddComponent<engine::RectMask2D>();
    ImageBox("tile", viewport.transform(), {150, 0}, {200, 200});
    const auto items = engine::BuildUiDrawList();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].clip.has_value());
    EXPECT_EQ(*items[0].clip, (engine::Rect{100, 100, 200, 200}));
}

} // namespace
