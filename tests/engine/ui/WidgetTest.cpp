#include "UiTestSupport.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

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
