#include "engine/frontend/LetterBox.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::frontend::FitLetterBox;
using engine::frontend::LetterBox;
using engine::frontend::ViewMapping;

TEST(LetterBoxTest, FitsNineBySixteenCentredAtEverySize) {
    struct Case {
        int width, height;
        LetterBox expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},    // exact
        {1000, 960, {230, 0, 540, 960}}, // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}}, // too tall: bars above and below
        {1, 1, {0, 0, 1, 1}},            // the smallest window still has a pixel of game
        {3, 1, {1, 0, 1, 1}},
        {0, 0, {}},
        {-5, 100, {}},
        {100000, 7, {49998, 0, 3, 7}},
    };
    for (const Case& c : cases) {
        const LetterBox box = FitLetterBox(c.width, c.height);
        EXPECT_EQ(box, c.expected) << c.width << "x" << c.height;
        if (c.width > 0 && c.height > 0) {
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.width, c.width);
            EXPECT_LE(box.y + box.height, c.height);
        }
    }
}

TEST(LetterBoxTest, WindowPointsMapIntoTheScreenWithTheOriginAtTheLowerLeft) {
    // A 1000 x 960 window: the view is 540 x 960 from x = 230, the engine's screen 1080 x 1920.
    const ViewMapping view(FitLetterBox(1000, 960), {1080, 1920});
    struct Case {
        Vector2 window;
        bool inside;
        Vector2 screen;
    };
    const Case cases[] = {
        {{230, 960}, true, {0, 0}},     // lower left of the box
        {{770, 0}, true, {1080, 1920}}, // upper right
        {{500, 480}, true, {540, 960}}, // centre
        {{229, 480}, false, {}},        // on the left bar
        {{771, 480}, false, {}},        // on the right bar
        {{500, -1}, false, {}},
    };
    for (const Case& c : cases) {
        const auto screen = view.WindowToScreen(c.window);
        ASSERT_EQ(screen.has_value(), c.inside) << c.window;
        if (c.inside) {
            EXPECT_NEAR(screen->x, c.screen.x, 1e-3) << c.window;
            EXPECT_NEAR(screen->y, c.screen.y, 1e-3) << c.window;
            const Vector2 back = view.ScreenToWindow(*screen);
            EXPECT_NEAR(back.x, c.window.x, 1e-3);
            EXPECT_NEAR(back.y, c.window.y, 1e-3);
        }
    }
    // A drag that leaves the box is held on its edge.
    EXPECT_EQ(view.WindowToScreenClamped({0, 480}), (Vector2{0, 960}));
}

TEST(LetterBoxTest, AnEmptyBoxMapsNothingAndHasNoScale) {
    const ViewMapping view(FitLetterBox(0, 0), {1080, 1920});
    EXPECT_FALSE(view.WindowToScreen({0, 0}));
    EXPECT_FALSE(view.WindowToScreenClamped({0, 0}));
    EXPECT_EQ(view.Scale(), (Vector2{0, 0}));
}

} // namespace
