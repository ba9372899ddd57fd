#include "engine/render/OrthographicProjection.h"

#include <gtest/gtest.h>

namespace {

using engine::OrthographicProjection;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A portrait camera whose world units are screen pixels: 1920 units high over a 1080 x 1920 screen.
OrthographicProjection PortraitCamera() {
    OrthographicProjection camera;
    camera.position = {540, 2000, -10};
    camera.orthographicSize = 960;
    camera.pixelRect = {0, 0, 1080, 1920};
    return camera;
}

TEST(OrthographicProjectionTest, MapsTheViewCornersAndCentre) {
    const OrthographicProjection camera = PortraitCamera();
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
    ExpectNear(camera.WorldToViewportPoint({540, 2000, 0}), {0.5f, 0.5f, 10});
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 0}), {0, 1040, -10});
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 10}), {1080, 2960, 0});
    ExpectNear(camera.WorldToScreenPoint({540, 2000, 0}), {540, 960, 10});
    ExpectNear(camera.ScreenToWorldPoint({0, 1920, 10}), {0, 2960, 0});
    const engine::Bounds view = camera.ViewBounds();
    ExpectNear(view.min(), {0, 1040, 0});
    ExpectNear(view.max(), {1080, 2960, 0});
}

TEST(OrthographicProjectionTest, AnOffsetPixelRectangleShiftsScreenPointsNotViewportPoints) {
    OrthographicProjection camera = PortraitCamera();
    camera.pixelRect = {0, 960, 1080, 960}; // the upper half of the screen
    EXPECT_FLOAT_EQ(camera.aspect(), 1.125f);
    ExpectNear(camera.WorldToViewportPoint({540, 2000, 0}), {0.5f, 0.5f, 10});
    ExpectNear(camera.WorldToScreenPoint({540, 2000, 0}), {540, 1440, 10});
    ExpectNear(camera.ScreenToViewportPoint({540, 960, 0}), {0.5f, 0, 0});
    // Wider view: half width 960 x 1.125.
    ExpectNear(camera.ViewportToWorldPoint({0, 0.5f, 0}), {540 - 1080, 2000, -10});
}

TEST(OrthographicProjectionTest, ConversionsRoundTripInBothDirections) {
    struct Case {
        Vector3 position;
        float size;
        engine::Rect rect;
    };
    const Case cases[] = {
        {{540, 2000, -10}, 960, {0, 0, 1080, 1920}},
        {{-300.5f, 12345, 0}, 5, {100, 50, 720, 1280}},
        {{0, 0, 5}, 1200, {0, 960, 1080, 960}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1234.5f, -987.25f, 3}, {-50, 19200, -7}, {540, 960, 0}};
    for (const Case& c : cases) {
        OrthographicProjection camera;
        camera.position = c.position;
        camera.orthographicSize = c.size;
        camera.pixelRect = c.rect;
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message() << "camera at " << c.position << " point " << p);
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, 0.01f);
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, 0.01f);
            ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p)), p, 0.01f);
            ExpectNear(camera.ScreenToViewportPoint(camera.ViewportToScreenPoint(p)), p, 1e-4f);
        }
    }
}

TEST(OrthographicProjectionTest, AnEmptyRectangleGivesFiniteValues) {
    OrthographicProjection camera;
    camera.pixelRect = {0, 0, 0, 0};
    camera.orthographicSize = 0;
    const Vector3 v = camera.WorldToViewportPoint({3, 4, 0});
    const Vector3 s = camera.ScreenToViewportPoint({3, 4, 0});
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
}

} // namespace
