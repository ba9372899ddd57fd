#include "engine/physics/Shapes.h"

#include <gtest/gtest.h>

namespace {

using engine::BoxShape;
using engine::CircleShape;
using engine::Vector2;

TEST(ShapesTest, OverlapNeedsSharedAreaNotJustATouchingEdge) {
    const BoxShape cell{{0, 0}, {96, 96}};
    struct Case {
        const char* what;
        BoxShape other;
        bool overlaps;
    };
    const Case boxes[] = {
        {"neighbour cell", {{192, 0}, {96, 96}}, false},
        {"one unit in", {{191, 0}, {96, 96}}, true},
        {"corner to corner", {{192, 192}, {96, 96}}, false},
        {"inside", {{10, 10}, {5, 5}}, true},
        {"thin jet turned a quarter, reaching in", {{0, 150}, {100, 10}, 90}, true},
        {"same jet unturned, above", {{0, 150}, {100, 10}, 0}, false},
        {"diamond whose edge stops short of the corner", {{115, 115}, {20, 20}, 45}, false},
        {"diamond whose edge passes the corner", {{105, 105}, {20, 20}, 45}, true},
    };
    for (const Case& c : boxes) {
        EXPECT_EQ(engine::Overlaps(cell, c.other), c.overlaps) << c.what;
        EXPECT_EQ(engine::Overlaps(c.other, cell), c.overlaps) << c.what << " (swapped)";
    }

    EXPECT_FALSE(engine::Overlaps(cell, CircleShape{{146, 0}, 50})); // touching the side
    EXPECT_TRUE(engine::Overlaps(cell, CircleShape{{145, 0}, 50}));
    EXPECT_FALSE(engine::Overlaps(cell, CircleShape{{130, 130}, 45})); // near the corner, not on it
    EXPECT_TRUE(engine::Overlaps(cell, CircleShape{{130, 130}, 50}));
    EXPECT_TRUE(engine::Overlaps(cell, CircleShape{{0, 0}, 1})); // centre inside
    EXPECT_TRUE(engine::Overlaps(BoxShape{{0, 0}, {100, 10}, 90}, CircleShape{{0, 95}, 10}));
    EXPECT_FALSE(engine::Overlaps(BoxShape{{0, 0}, {100, 10}, 0}, CircleShape{{0, 95}, 10}));

    EXPECT_FALSE(engine::Overlaps(CircleShape{{0, 0}, 50}, CircleShape{{100, 0}, 50}));
    EXPECT_TRUE(engine::Overlaps(CircleShape{{0, 0}, 50}, CircleShape{{99, 0}, 50}));
}

TEST(ShapesTest, TurnedBoxBoundsEncloseTheTurnedCorners) {
    const engine::Bounds b = BoxShape{{10, 20}, {100, 10}, 90}.bounds();
    EXPECT_NEAR(b.size.x, 20, 1e-3);
    EXPECT_NEAR(b.size.y, 200, 1e-3);
    EXPECT_EQ(b.center, (engine::Vector3{10, 20, 0}));
}

TEST(ShapesTest, RaysHitTheNearSideWithItsNormal) {
    const BoxShape box{{0, 0}, {96, 96}};
    auto hit = engine::Raycast({-300, 10}, {1, 0}, 1000, box);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 204);
    EXPECT_EQ(hit->point, (Vector2{-96, 10}));
    EXPECT_EQ(hit->normal, (Vector2{-1, 0}));

    hit = engine::Raycast({0, 500}, {0, -1}, 1000, box);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 404);
    EXPECT_EQ(hit->normal, (Vector2{0, 1}));

    EXPECT_FALSE(engine::Raycast({-300, 10}, {1, 0}, 203, box)) << "too short";
    EXPECT_FALSE(engine::Raycast({-300, 10}, {-1, 0}, 1000, box)) << "pointing away";
    EXPECT_FALSE(engine::Raycast({-300, 97}, {1, 0}, 1000, box)) << "passing above";

    // Starting inside, or on the edge, hits at once against the ray.
    hit = engine::Raycast({-96, 0}, {0, -1}, 0.08f, box);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0);
    EXPECT_EQ(hit->normal, (Vector2{0, 1}));

    // A box turned a quarter: its long side now faces up.
    hit = engine::Raycast({0, 500}, {0, -1}, 1000, BoxShape{{0, 0}, {100, 10}, 90});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 400, 1e-3);
    EXPECT_NEAR(hit->normal.x, 0, 1e-5);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5);
}

TEST(ShapesTest, RaysHitCirclesOnTheirRim) {
    const CircleShape circle{{100, 0}, 50};
    auto hit = engine::Raycast({0, 0}, {1, 0}, 1000, circle);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 50);
    EXPECT_EQ(hit->normal, (Vector2{-1, 0}));
    EXPECT_FALSE(engine::Raycast({0, 0}, {1, 0}, 49, circle));
    EXPECT_FALSE(engine::Raycast({0, 51}, {1, 0}, 1000, circle));
    EXPECT_FALSE(engine::Raycast({0, 0}, {-1, 0}, 1000, circle));
    hit = engine::Raycast({110, 0}, {0, 1}, 1, circle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0);
    EXPECT_FALSE(engine::Raycast({0, 0}, {1, 0}, 1000, CircleShape{{100, 0}, 0}));
}

} // namespace
