#include "TweenTestSupport.h"
#include "engine/tween/Tweener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::To;
using engine::tween::Tween;
using engine::tween::TweenManager;
using tweentest::Mortal;

class TweenTest : public tweentest::TweenFixture {
protected:
    float value = 0.0f;
    int starts = 0;
    int updates = 0;
    int completes = 0;

    engine::tween::Tweener<float> Make(float end, float duration) {
        return To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration)
            .OnStart([this] { ++starts; })
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completes; });
    }
};

TEST_F(TweenTest, RunsFromTheCurrentValueToTheEndAndCompletesOnce) {
    value = 2.0f;
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(value, 2.0f) << "nothing moves before the first update";
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.5f, 1e-6f);
    Step(0.75f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 3);
    Step(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Make(10.0f, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheStartValueWhenItEnds) {
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.4f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    value = 5.0f; // something else moves the value during the delay
    Step(0.2f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 5.5f, 1e-5f); // 0.1 s into a run from 5 to 10
    Step(0.9f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, NegativeDelayCountsAsNone) {
    Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(-0.1f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> expected; // after each step of 0.5 s, for a linear run 0 -> 10 in 1 s
    bool endsActive;
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, FollowTheirKind) {
    const LoopCase& c = GetParam();
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        Step(0.5f);
        EXPECT_NEAR(value, c.expected[i], 1e-4f) << c.name << " step " << i;
    }
    EXPECT_EQ(t.IsActive(), c.endsActive) << c.name;
    EXPECT_EQ(completes, c.endsActive ? 0 : 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    All, TweenLoops,
    testing::Values(LoopCase{"restart", LoopType::Restart, 2, {5, 10, 5, 10}, false},
                    LoopCase{"yoyo", LoopType::Yoyo, 2, {5, 10, 5, 0}, false},
                    LoopCase{"yoyo odd count", LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}, false},
                    LoopCase{"incremental", LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}, false},
                    LoopCase{"endless yoyo", LoopType::Yoyo, -1, {5, 10, 5, 0, 5, 10, 5, 0}, true},
                    LoopCase{"endless incremental", LoopType::Incremental, -1, {5, 10, 15, 20, 25}, true}),
    [](const testing::TestParamInfo<LoopCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(TweenTest, ALongStepCrossesSeveralLoops) {
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(4, LoopType::Incremental);
    Step(2.5f);
    EXPECT_NEAR(value, 25.0f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    EXPECT_NEAR(t.Elapsed(false), 0.5f, 1e-5f);
    Step(10.0f);
    EXPECT_NEAR(value, 40.0f, 1e-4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    Make(10.0f, 1.0f).SetRelative();
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 13.0f);
}

TEST_F(TweenTest, FromRunsFromTheGivenValueBackToTheCurrentOne) {
    value = 3.0f;
    Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).From();
    EXPECT_EQ(value, 10.0f) << "the target shows the start value at once, even during the delay";
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 6.5f);
    Step(0.5f);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, FromAnExplicitValueRunsToTheEndValue) {
    value = 3.0f;
    Make(10.0f, 1.0f).SetEase(Ease::Linear).From(0.0f);
    EXPECT_EQ(value, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, RelativeFromStartsAtAnOffsetFromTheCurrentValue) {
    value = 3.0f;
    Make(-1000.0f, 1.0f).SetRelative().From();
    EXPECT_EQ(value, -997.0f);
    Step(1.0f);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, SpeedBasedReadsTheDurationAsUnitsPerSecond) {
    value = 2.0f;
    const Tween t = Make(12.0f, 5.0f).SetEase(Ease::Linear).SetSpeedBased();
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    Step(1.0f);
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, SpeedBasedOverNoDistanceCompletesAtOnce) {
    value = 4.0f;
    Make(4.0f, 1.0f).SetSpeedBased();
    Step(0.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompletion) {
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletion) {
    for (const bool viaKill : {false, true}) {
        value = 0.0f;
        completes = 0;
        const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
        if (viaKill) {
            t.Kill(true);
        } else {
            t.Complete();
        }
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
        t.Complete(); // a second time does nothing
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, CompletingFromItsOwnUpdateCallbackCompletesOnce) {
    int calls = 0;
    Tween t = Make(10.0f, 1.0f);
    t.OnUpdate([&] {
        ++calls;
        t.Complete(); // asked again while the completion runs: nothing more happens
    });
    t.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_LE(calls, 2);
}

TEST_F(TweenTest, DelayedTweensEndExactlyOnTheirEndValue) {
    struct Case {
        float delay, duration;
        int loops;
        float step;
    };
    // Delays and durations whose sum minus the delay misses the duration in float.
    for (const Case& c : {Case{0.1f, 0.3f, 1, 0.05f}, Case{0.7f, 0.35f, 1, 1.0f / 60.0f},
                          Case{0.3f, 0.7f, 3, 0.1f}, Case{1.1f, 0.45f, 1, 2.0f}}) {
        value = 0.0f;
        const Tween t =
            Make(1.7f, c.duration).SetEase(Ease::Linear).SetDelay(c.delay).SetLoops(c.loops, LoopType::Restart);
        Steps(400, c.step);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, 1.7f) << "delay " << c.delay << ", duration " << c.duration;
    }
}

TEST_F(TweenTest, CompletingAYoyoEndsWhereItsLastLoopEnds) {
    Make(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo).Complete();
    EXPECT_EQ(value, 0.0f);
    Make(10.0f, 1.0f).SetLoops(3, LoopType::Incremental).Complete();
    EXPECT_FLOAT_EQ(value, 30.0f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesItsCurrentLoop) {
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(1.25f); // on the way back
    EXPECT_FLOAT_EQ(value, 7.5f);
    t.Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TheLaterTweenOfOnePropertyWins) {
    Make(10.0f, 1.0f).SetEase(Ease::Linear).From(0.0f);
    Make(-10.0f, 1.0f).SetEase(Ease::Linear).From(0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, -5.0f);
    Step(0.5f);
    EXPECT_EQ(value, -10.0f);
}

TEST_F(TweenTest, AReturnStartedWhileTheOutwardMoveRunsTakesOverFromWhereItIs) {
    // A ripple: out by a fifth of a cell, and back to the remembered place from 0.1 s on.
    Make(38.4f, 0.2f).SetRelative().SetEase(Ease::OutQuad);
    Make(0.0f, 0.2f).SetEase(Ease::InQuad).SetDelay(0.1f);
    Step(0.1f);
    EXPECT_NEAR(value, 28.8f, 1e-4f);
    Step(0.05f);
    EXPECT_NEAR(value, 27.0f, 1e-4f) << "both write; the later one last";
    Step(0.15f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesOnItsFirstUpdateNotBefore) {
    value = 1.0f;
    const Tween t = Make(0.75f, 0.0f);
    EXPECT_EQ(value, 1.0f);
    Step(0.0f);
    EXPECT_EQ(value, 0.75f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroLengthTweenCompletedAtOnceTakesEffectAtOnce) {
    value = 1.0f;
    Make(90.0f, 0.0f).Complete();
    EXPECT_EQ(value, 90.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ZeroLengthEndlessTweenAdvancesOneCyclePerUpdate) {
    const Tween t = Make(1.0f, 0.0f).SetRelative().SetLoops(-1, LoopType::Incremental);
    Steps(3, 0.1f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleAndClockChooseHowFastATweenRuns) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    float fast = 0.0f;
    To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    To<float>([&] { return fast; }, [&](const float& v) { fast = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTimeScale(2.0f);
    TweenManager::Instance().Update(0.0f, 0.25f); // the engine's time is stopped
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    EXPECT_EQ(fast, 0.0f);
    TweenManager::Instance().Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(fast, 0.5f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    const Tween t = Make(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, IntegerTweensRoundToTheNearestValue) {
    int score = 0;
    std::vector<int> seen;
    To<int>([&] { return score; },
            [&](const int& v) {
                score = v;
                seen.push_back(v);
            },
            7, 1.0f)
        .SetEase(Ease::Linear);
    Steps(4, 0.25f);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 5, 7})); // 1.75, 3.5, 5.25, 7
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndSilently) {
    Mortal m;
    m.value = 1.0f;
    int writes = 0;
    const Tween t = To<float>([&] { return m.value; },
                              [&](const float& v) {
                                  m.value = v;
                                  ++writes;
                              },
                              5.0f, 1.0f)
                        .SetTarget(m)
                        .OnComplete([this] { ++completes; });
    Step(0.5f);
    EXPECT_EQ(writes, 1);
    m.life.reset();
    Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, KillingByTargetCountsAndOptionallyCompletes) {
    Mortal a;
    Mortal b;
    const auto make = [&](Mortal& m, float end) {
        return To<float>([&m] { return m.value; }, [&m](const float& v) { m.value = v; }, end, 1.0f)
            .SetTarget(m)
            .OnComplete([this] { ++completes; });
    };
    make(a, 1.0f);
    make(a, 2.0f);
    make(b, 3.0f);
    Step(0.5f);
    EXPECT_EQ(engine::tween::KillTweensOf(a), 2u);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(engine::tween::KillTweensOf(a), 0u);
    EXPECT_EQ(engine::tween::CompleteTweensOf(b), 1u);
    EXPECT_EQ(b.value, 3.0f);
    EXPECT_EQ(completes, 1);

    make(a, 4.0f);
    EXPECT_EQ(engine::tween::KillTweensOf(a, true), 1u);
    EXPECT_EQ(a.value, 4.0f);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensSafely) {
    Tween self;
    self = Make(10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        ++updates;
        if (value >= 5.0f) {
            self.Kill(); // the callback's own tween, holding its handle in the capture
        }
    });
    float other = 0.0f;
    Make(1.0f, 0.5f).OnComplete([&] {
        ++completes;
        To<float>([&] { return other; }, [&](const float& v) { other = v; }, 2.0f, 0.0f);
    });
    Step(0.5f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(other, 0.0f) << "a tween made during an update starts with the next one";
    Step(0.5f);
    EXPECT_EQ(other, 2.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ARoutineWaitsUntilTheTweenHasEnded) {
    const Tween t = Make(1.0f, 0.5f);
    EXPECT_TRUE(t.keepWaiting());
    Step(0.25f);
    EXPECT_TRUE(t.keepWaiting());
    Step(0.25f);
    EXPECT_FALSE(t.keepWaiting());
    const Tween killed = Make(1.0f, 0.5f);
    killed.Kill();
    EXPECT_FALSE(killed.keepWaiting());
    EXPECT_FALSE(Tween().keepWaiting());
}

TEST_F(TweenTest, EmptyHandlesAreSafe) {
    Tween none;
    none.SetEase(Ease::InQuad).SetLoops(2).OnComplete([] {});
    none.Kill();
    none.Complete();
    none.Pause();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0.0f);
}

} // namespace
