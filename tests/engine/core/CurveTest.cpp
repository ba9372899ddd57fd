#include "engine/core/Curve.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(CurveTest, ReadsStraightLinesBetweenKeysAndHoldsTheEnds) {
    const engine::Curve curve{{1, 0.5f}, {0, 1}, {0.5f, 2}}; // given out of order
    struct Case {
        float time;
        float value;
    };
    const Case cases[] = {
        {-1, 1},        {0, 1},    {0.25f, 1.5f}, {0.5f, 2},
        {0.75f, 1.25f}, {1, 0.5f}, {3, 0.5f},     {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
    }
    EXPECT_FLOAT_EQ(engine::Curve::Linear(2, 4).Evaluate(0.5f), 3);
    EXPECT_FLOAT_EQ(engine::Curve{}.Evaluate(0.5f), 0);
}

TEST(CurveTest, TwoKeysAtOneTimeMakeAStepAndNotANumberIsRefused) {
    engine::ScopedLogCapture capture;
    engine::Curve curve{{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.49f), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.51f), 1);
    curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 3);
    EXPECT_EQ(curve.keys().size(), 4u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not a number"));
}

} // namespace
