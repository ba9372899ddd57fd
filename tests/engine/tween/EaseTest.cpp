#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

struct EaseCase {
    Ease ease;
    float atHalf;
};

class EaseCurves : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, StartAtZeroEndAtOneAndPassTheirMiddleValue) {
    const EaseCase c = GetParam();
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f) << ToString(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f) << ToString(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f) << ToString(c.ease);
    // Out of range times are clamped, so a play head past the end never overshoots the curve.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(All, EaseCurves,
                         testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                                         EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                                         EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                                         EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuint, 0.96875f},
                                         EaseCase{Ease::InSine, 0.2928932f},
                                         EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                                         EaseCase{Ease::InBack, -0.0876975f},
                                         EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                                         EaseCase{Ease::OutBounce, 0.765625f},
                                         EaseCase{Ease::OutElastic, 1.015625f},
                                         EaseCase{Ease::OutExpo, 0.96875f}));

TEST(EaseTest, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (const Ease ease : {Ease::InOutQuad, Ease::InOutSine, Ease::InOutBack}) {
        for (const float t : {0.1f, 0.2f, 0.35f, 0.45f}) {
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-5f)
                << ToString(ease) << " " << t;
        }
    }
}

TEST(EaseTest, BounceTouchesOneAtEachLandingAndNeverPassesIt) {
    for (int i = 0; i <= 100; ++i) {
        EXPECT_LE(Evaluate(Ease::OutBounce, static_cast<float>(i) / 100.0f), 1.0f + 1e-6f);
    }
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 2.0f / 2.75f), 1.0f, 1e-5f);
}

} // namespace
