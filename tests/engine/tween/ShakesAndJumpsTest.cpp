#include "engine/tween/ShakesAndJumps.h"

#include "TweenTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::tween::Offset3;
using engine::tween::PunchSettings;
using engine::tween::ShakeRandom;
using engine::tween::ShakeSettings;
using engine::tween::TweenManager;
using tweentest::V3;

class ShakesAndJumpsTest : public tweentest::TweenFixture {
protected:
    V3 position{5.0f, 7.0f, 0.0f};
    std::vector<V3> trail;

    std::function<V3()> Get() {
        return [this] { return position; };
    }
    std::function<void(const V3&)> Set() {
        return [this](const V3& v) {
            position = v;
            trail.push_back(v);
        };
    }
};

TEST_F(ShakesAndJumpsTest, ShakesStayWithinTheirStrengthAndEndExactlyWhereTheyStarted) {
    struct Case {
        Offset3 strength;
        float randomness;
        bool snapping;
        bool fadeOut;
    };
    for (const Case& c :
         {Case{{10.0f, 0.0f, 0.0f}, 0.0f, false, true}, Case{{15.0f, 15.0f, 0.0f}, 90.0f, false, true},
          Case{{5.0f, 5.0f, 0.0f}, 45.0f, true, false}, Case{{0.0f, 0.0f, 10.0f}, 90.0f, false, true}}) {
        position = {5.0f, 7.0f, 0.0f};
        trail.clear();
        engine::tween::Shake<V3>(Get(), Set(),
                                 ShakeSettings{0.3f, c.strength, 20, c.randomness, c.snapping, c.fadeOut});
        Steps(40, 1.0f / 120.0f);
        ASSERT_FALSE(trail.empty());
        EXPECT_EQ(position, (V3{5.0f, 7.0f, 0.0f}));
        bool moved = false;
        for (const V3& p : trail) {
            EXPECT_LE(std::abs(p.x - 5.0f), c.strength.x + 1e-4f);
            EXPECT_LE(std::abs(p.y - 7.0f), c.strength.y + 1e-4f);
            EXPECT_LE(std::abs(p.z), c.strength.z + 1e-4f);
            moved = moved || !(p == V3{5.0f, 7.0f, 0.0f});
        }
        EXPECT_TRUE(moved);
    }
}

TEST_F(ShakesAndJumpsTest, DelayedShakesEndExactlyWhereTheyStarted) {
    for (const float delay : {0.1f, 0.7f, 1.3f}) {
        position = {5.0f, 7.0f, 0.0f};
        engine::tween::Shake<V3>(Get(), Set(), ShakeSettings{0.3f, {10.0f, 10.0f, 0.0f}, 20, 90.0f, false, false})
            .SetDelay(delay);
        Steps(200, 1.0f / 60.0f);
        EXPECT_EQ(position, (V3{5.0f, 7.0f, 0.0f})) << "delay " << delay;
    }
}

TEST_F(ShakesAndJumpsTest, ShakeAlongOneAxisSwingsFullyBackAndForthWithoutRandomness) {
    ShakeRandom random(7);
    const auto points = engine::tween::ShakeWaypoints(
        ShakeSettings{0.25f, {10.0f, 0.0f, 0.0f}, 20, 0.0f, false, false}, random);
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_FLOAT_EQ(std::abs(points[i].x), 10.0f);
        EXPECT_EQ(points[i].y, 0.0f);
        if (i > 0) {
            EXPECT_LT(points[i].x * points[i - 1].x, 0.0f) << "each move crosses to the other side";
        }
    }
    EXPECT_EQ(points.back(), Offset3{});
}

TEST_F(ShakesAndJumpsTest, FadingShakeShrinksAndSnappingShakeKeepsWholeUnits) {
    ShakeRandom random(3);
    const auto fading = engine::tween::ShakeWaypoints(
        ShakeSettings{1.0f, {30.0f, 30.0f, 0.0f}, 10, 90.0f, false, true}, random);
    for (std::size_t i = 1; i < fading.size(); ++i) {
        EXPECT_LE(std::hypot(fading[i].x, fading[i].y), std::hypot(fading[i - 1].x, fading[i - 1].y) + 1e-3f);
    }
    const auto snapped = engine::tween::ShakeWaypoints(
        ShakeSettings{1.0f, {7.5f, 7.5f, 0.0f}, 10, 90.0f, true, false}, random);
    for (const Offset3& p : snapped) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(ShakesAndJumpsTest, ShakesDrawFromTheirOwnSourceReproducibly) {
    const ShakeSettings settings{0.5f, {10.0f, 10.0f, 0.0f}, 10, 90.0f, false, true};
    ShakeRandom a(42);
    ShakeRandom b(42);
    EXPECT_EQ(engine::tween::ShakeWaypoints(settings, a), engine::tween::ShakeWaypoints(settings, b));
    EXPECT_NE(engine::tween::ShakeWaypoints(settings, a),
              engine::tween::ShakeWaypoints(settings, b = ShakeRandom(1)));

    TweenManager::Instance().Random().Seed(99);
    const engine::tween::Tween shake = engine::tween::Shake<V3>(Get(), Set(), settings);
    Step(0.1f);
    const V3 first = position;
    shake.Kill();
    position = {5.0f, 7.0f, 0.0f};
    TweenManager::Instance().Random().Seed(99);
    engine::tween::Shake<V3>(Get(), Set(), settings);
    Step(0.1f);
    EXPECT_EQ(position, first);
}

TEST_F(ShakesAndJumpsTest, ScalarShakeOfAnAngleEndsOnTheStartAngle) {
    float angle = 30.0f;
    engine::tween::Shake<float>([&] { return angle; }, [&](const float& v) { angle = v; },
                                ShakeSettings{0.25f, {10.0f, 0.0f, 0.0f}, 20, 90.0f, false, true});
    Step(0.1f);
    EXPECT_NE(angle, 30.0f);
    EXPECT_LE(std::abs(angle - 30.0f), 10.0f);
    Step(0.2f);
    EXPECT_EQ(angle, 30.0f);
}

TEST_F(ShakesAndJumpsTest, PunchPushesByItsStrengthFirstAndSettlesBack) {
    position = {1.0f, 1.0f, 1.0f};
    engine::tween::Punch<V3>(Get(), Set(), PunchSettings{{0.3f, 0.3f, 0.3f}, 0.75f, 10, 10.0f});
    const auto points = engine::tween::PunchWaypoints(PunchSettings{{0.3f, 0.3f, 0.3f}, 0.75f, 10, 10.0f});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_FLOAT_EQ(points[0].x, 0.3f);
    EXPECT_LT(points[1].x, 0.0f) << "an elastic punch swings back past the start";
    EXPECT_GE(points[1].x, -0.3f) << "elasticity is capped at 1";
    Steps(100, 0.01f);
    EXPECT_EQ(position, (V3{1.0f, 1.0f, 1.0f}));
    float peak = 0.0f;
    for (const V3& p : trail) {
        peak = std::max(peak, p.x);
    }
    EXPECT_NEAR(peak, 1.3f, 0.02f);
}

TEST_F(ShakesAndJumpsTest, JumpArcsAboveTheLineAndLandsExactly) {
    position = {0.0f, 0.0f, 0.0f};
    engine::tween::Jump<V3>(Get(), Set(), V3{192.0f, 192.0f, 0.0f}, 120.0f, 1, 0.3f)
        .SetEase(engine::tween::Ease::Linear);
    Step(0.15f);
    EXPECT_NEAR(position.x, 96.0f, 1e-3f);
    EXPECT_NEAR(position.y, 96.0f + 120.0f, 1e-3f);
    Step(0.15f);
    EXPECT_EQ(position, (V3{192.0f, 192.0f, 0.0f}));

    EXPECT_NEAR(engine::tween::JumpArc(0.5f, 80.0f, 2), 0.0f, 1e-4f) << "two hops touch down half way";
    EXPECT_NEAR(engine::tween::JumpArc(0.25f, 80.0f, 2), 80.0f, 1e-4f);
}

} // namespace
