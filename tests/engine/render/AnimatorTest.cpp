#include "engine/render/Animator.h"

#include "engine/core/Time.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

class AnimatorTest : public support::HeadlessTest {};

TEST_F(AnimatorTest, TheIdleClipLoopsOnScaledTimeWhileEnabled) {
    auto& animator = MakeWith<engine::Animator>("play button");
    float posed = -1;
    animator.SetIdleClip({"Idle", 1.0f, [&](engine::GameObject& object, float time) {
                              posed = time;
                              object.transform().SetLocalScale({1 + time, 1 + time, 1});
                          }});
    Step(3, 0.25f);
    EXPECT_NEAR(posed, 0.75f, 1e-5f);
    Step(2, 0.25f);
    EXPECT_NEAR(animator.time(), 0.25f, 1e-5f) << "looped";
    animator.SetEnabled(false);
    Step(2, 0.25f);
    EXPECT_NEAR(animator.time(), 0.25f, 1e-5f) << "a disabled animator holds its pose";
    EXPECT_NEAR(animator.transform().localScale().x, 1.25f, 1e-5f);
    animator.SetEnabled(true);
    engine::Time::SetTimeScale(0);
    Step(2, 0.25f);
    EXPECT_NEAR(animator.time(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, AClipThatCannotPlayIsKeptWithAWarning) {
    auto& animator = MakeWith<engine::Animator>("button");
    animator.SetIdleClip({"Broken", 0.0f, [](engine::GameObject&, float) {}});
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Broken"));
    Step(2, 0.25f);
    EXPECT_EQ(animator.time(), 0);
}

} // namespace
