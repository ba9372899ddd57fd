#include "engine/frontend/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::frontend::FramePacer;

TEST(FramePacerTest, FixedStepsCatchUpOnlyAQuarterSecond) {
    FramePacer pacer(60);
    EXPECT_TRUE(pacer.Advance(0.01, false).empty()); // not yet a step
    EXPECT_EQ(pacer.Advance(0.01, false).size(), 1u);
    EXPECT_NEAR(pacer.SecondsUntilNextFrame(), 2 / 60.0 - 0.02, 1e-9);
    EXPECT_EQ(pacer.Advance(0.2, false).size(), 12u); // a short hitch is caught up in steps

    // A stall is handed over as one frame of the measured time, never as a spiral of steps.
    const std::vector<float> stall = pacer.Advance(2.0, false);
    ASSERT_EQ(stall.size(), 1u);
    EXPECT_GT(stall[0], 2.0f);
    EXPECT_TRUE(pacer.Advance(0.001, false).empty());
}

TEST(FramePacerTest, UnderVsyncEachPictureIsOneMeasuredFrame) {
    FramePacer pacer(60);
    const std::vector<float> frames = pacer.Advance(0.021, true);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(frames[0], 0.021f);
    EXPECT_FLOAT_EQ(pacer.Advance(-1, true)[0], 0.0f); // a clock going back counts as no time
}

TEST(FramePacerTest, ARateBelowOneMeansSixty) {
    FramePacer pacer(-1);
    EXPECT_DOUBLE_EQ(pacer.step(), 1.0 / 60);
    pacer.SetRate(30);
    EXPECT_DOUBLE_EQ(pacer.step(), 1.0 / 30);
}

} // namespace
