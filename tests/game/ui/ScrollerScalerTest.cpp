/*
 * Checks that a ScrollerScaler sizes an item by where it stands in its scroll viewport. The tests
 * build a viewport with a child item, set the two curves and step the app, because the scale is
 * worked out during a frame and not when the fields are set. The item's local scale is then the
 * only sign of the place that was read. As it is the product of both curves, holding one at 1 lays
 * the other bare.
 */
#include "game/ui/ScrollerScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using game::ScrollerScaler;

class ScrollerScalerTest : public support::HeadlessTest {
protected:
    // A viewport placed away from the origin, so a place read in world space instead of its own would show.
    engine::RectTransform& MakeViewport(engine::Vector2 size, engine::Vector2 pivot) {
        engine::RectTransform& viewport = engine::EnsureRectTransform(Make("Viewport"));
        viewport.SetPivot(pivot);
        viewport.SetSizeDelta(size);
        viewport.SetPosition({300, -40, 0});
        return viewport;
    }

    // The local position counts from the viewport's pivot, not from its corner: with a width of
    // 200 and a pivot of 0.5, x = 100 is the right edge. The scaler does not get the viewport
    // here, so a test sets ScrollViewport itself or leaves it out on purpose.
    ScrollerScaler& MakeItem(engine::RectTransform& viewport, engine::Vector2 local) {
        engine::GameObject& item = Make("Item", &viewport);
        item.transform().SetLocalPosition(local);
        return item.AddComponent<ScrollerScaler>();
    }

    // The place across (u) and up (v) the viewport, read through curves that pass it straight on.
    std::pair<float, float> Place(ScrollerScaler& scaler) {
        // A curve that stays at 1 drops out of the product, so this step leaves u alone in the
        // scale. The second step swaps the curves to get v the same way.
        scaler.X = engine::Curve::Linear(0, 1);
        scaler.Y = engine::Curve::Linear(1, 1);
        Step();
        const float u = scaler.transform().localScale().x;
        scaler.X = engine::Curve::Linear(1, 1);
        scaler.Y = engine::Curve::Linear(0, 1);
        Step();
        const float v = scaler.transform().localScale().x;
        return {u, v};
    }
};

TEST_F(ScrollerScalerTest, ThePlaceInTheViewportPicksTheCurvePoints) {
    struct Case {
        const char* what;
        engine::Vector2 pivot;
        engine::Vector2 local;
        float u;
        float v;
    };
    // With this viewport u is (x + pivot.x * 200) / 200 and v is (y + pivot.y * 100) / 100, both
    // held between 0 and 1. Below the bottom v comes to (-300 + 50) / 100 = -2.5 and ends as 0.
    const Case cases[] = {
        {"centre of a centred viewport", {0.5f, 0.5f}, {0, 0}, 0.5f, 0.5f},
        {"right edge", {0.5f, 0.5f}, {100, 0}, 1, 0.5f},
        {"beyond the right edge", {0.5f, 0.5f}, {400, 0}, 1, 0.5f},
        {"below the bottom", {0.5f, 0.5f}, {0, -300}, 0.5f, 0},
        {"a quarter in, pivot at the lower left", {0, 0}, {50, 75}, 0.25f, 0.75f},
        {"the top right corner, pivot at the top", {0.5f, 1}, {100, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RectTransform& viewport = MakeViewport({200, 100}, c.pivot);
        ScrollerScaler& scaler = MakeItem(viewport, c.local);
        scaler.ScrollViewport = &viewport;
        const auto [u, v] = Place(scaler);
        EXPECT_NEAR(u, c.u, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

// Moves its object in the per-frame step, as a scroll view moves its content.
struct Mover : engine::Component {
    engine::Vector3 to;
    void Update() override { transform().SetLocalPosition(to); }
};

TEST_F(ScrollerScalerTest, ThePlaceIsReadAfterEveryPerFrameStepHasMovedTheItem) {
    engine::RectTransform& viewport = MakeViewport({200, 100}, {0.5f, 0.5f});
    ScrollerScaler& scaler = MakeItem(viewport, {0, 0});
    scaler.ScrollViewport = &viewport;
    // The centre would give half the scale of the right edge, so the result tells which of the two
    // positions was read.
    scaler.X = engine::Curve::Linear(0, 1);
    scaler.gameObject().AddComponent<Mover>().to = {100, 0, 0}; // runs after the scaler's own object hooks
    Step();
    EXPECT_FLOAT_EQ(scaler.transform().localScale().x, 1); // the right edge, not the centre it left
}

TEST_F(ScrollerScalerTest, TheScaleIsBothCurvesOnEveryAxis) {
    engine::RectTransform& viewport = MakeViewport({200, 100}, {0.5f, 0.5f});
    ScrollerScaler& scaler = MakeItem(viewport, {100, 50});
    scaler.ScrollViewport = &viewport;
    // At the top right corner both places are 1, so the curves give 2 and 3, and the scale is 2 *
    // 3 = 6.
    scaler.X = engine::Curve::Linear(1, 2);
    scaler.Y = engine::Curve::Linear(1, 3);
    Step();
    const engine::Vector3 scale = scaler.transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 6);
    EXPECT_FLOAT_EQ(scale.y, 6);
    EXPECT_FLOAT_EQ(scale.z, 6);
}

TEST_F(ScrollerScalerTest, WithoutAViewportOrWithAnEmptyOneTheScaleStays) {
    struct Case {
        const char* what;
        bool hasViewport;
        engine::Vector2 size;
    };
    const Case cases[] = {
        {"no viewport", false, {200, 100}},
        {"no width", true, {0, 100}},
        {"no height", true, {200, 0}},
        {"no size", true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RectTransform& viewport = MakeViewport(c.size, {0.5f, 0.5f});
        ScrollerScaler& scaler = MakeItem(viewport, {10, 10});
        if (c.hasViewport) {
            scaler.ScrollViewport = &viewport;
        }
        scaler.X = engine::Curve::Linear(0, 1);
        scaler.Y = engine::Curve::Linear(0, 1);
        // Neither curve rises above 1, so a scale of 2 can only be the one set here, and a write
        // by the scaler would show.
        scaler.transform().SetLocalScale({2, 2, 2});
        Step();
        const engine::Vector3 scale = scaler.transform().localScale();
        EXPECT_EQ(scale.x, 2);
        EXPECT_EQ(scale.y, 2);
        EXPECT_EQ(scale.z, 2);
    }
}

} // namespace
