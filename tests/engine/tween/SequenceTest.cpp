#include "engine/tween/Sequence.h"

#include "TweenTestSupport.h"
#include "engine/tween/Tweener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Sequence;
using engine::tween::To;
using engine::tween::Tween;
using engine::tween::Tweener;

class SequenceTest : public tweentest::TweenFixture {
protected:
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> log;

    Tweener<float> MoveX(float end, float duration) {
        return To<float>([this] { return x; }, [this](const float& v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tweener<float> MoveY(float end, float duration) {
        return To<float>([this] { return y; }, [this](const float& v) { y = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksPlayInTimeOrder) {
    const Sequence s = Sequence::Create()
                           .Append(MoveX(10.0f, 1.0f).OnComplete(Note("x done")))
                           .Join(MoveY(4.0f, 0.5f).OnComplete(Note("y done")))
                           .AppendInterval(0.5f)
                           .AppendCallback(Note("after interval"))
                           .Append(MoveX(0.0f, 1.0f))
                           .InsertCallback(0.25f, Note("at 0.25"))
                           .OnComplete(Note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25"}));
    Step(0.25f);
    EXPECT_EQ(y, 4.0f);
    Step(0.5f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "y done", "x done"}));
    Step(0.5f);
    EXPECT_EQ(x, 10.0f) << "the interval holds";
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f) << "the second move starts from where the first ended";
    Step(0.5f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(log.back(), "sequence done");
    EXPECT_EQ(log.size(), 5u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ALateTweenReadsItsStartWhenItsTurnComes) {
    Sequence::Create().Append(MoveX(10.0f, 0.5f)).Append(MoveX(20.0f, 0.5f));
    x = 0.0f;
    Step(0.25f);
    x = 100.0f; // moved by someone else while the first runs
    Step(0.5f);
    // The first wrote its end (10) and the second began from there, a quarter of the way to 20.
    EXPECT_FLOAT_EQ(x, 15.0f);
}

TEST_F(SequenceTest, OneLongStepRunsEveryElementInOrder) {
    Sequence::Create()
        .AppendCallback(Note("a"))
        .Append(MoveX(10.0f, 1.0f).OnComplete(Note("x")))
        .AppendCallback(Note("b"))
        .Append(MoveX(-5.0f, 1.0f))
        .AppendCallback(Note("c"));
    Step(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "x", "b", "c"}));
    EXPECT_EQ(x, -5.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayTheCallbacksAndTheTweensFromTheirStart) {
    const Sequence s = Sequence::Create()
                           .AppendCallback(Note("start"))
                           .Append(MoveX(10.0f, 1.0f))
                           .SetLoops(3)
                           .OnComplete(Note("done"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(s.CompletedLoops(), 1);
    Step(1.5f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "start", "done"}));
}

TEST_F(SequenceTest, YoyoPlaysBackward) {
    Sequence::Create().Append(MoveX(10.0f, 1.0f)).Append(MoveY(10.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Step(2.0f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 10.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    EXPECT_EQ(x, 10.0f);
    Step(1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    Step(1.0f);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, StrobeOfCallbacksAndIntervalsRepeatsWithoutEnd) {
    float alpha = 0.5f;
    const Sequence s = Sequence::Create()
                           .AppendCallback([&] { alpha = 1.0f; })
                           .AppendInterval(0.1f)
                           .AppendCallback([&] { alpha = 0.0f; })
                           .AppendInterval(0.2f)
                           .SetLoops(-1);
    Step(0.0f);
    EXPECT_EQ(alpha, 1.0f);
    Step(0.15f);
    EXPECT_EQ(alpha, 0.0f);
    Step(0.2f); // 0.35: the second cycle has begun
    EXPECT_EQ(alpha, 1.0f);
    Step(0.1f); // 0.45
    EXPECT_EQ(alpha, 0.0f);
    s.Kill();
    alpha = 0.5f;
    Step(1.0f);
    EXPECT_EQ(alpha, 0.5f) << "a killed strobe stands where it was";
}

TEST_F(SequenceTest, ZeroLengthEndlessSequenceAdvancesOneCyclePerUpdate) {
    int cycles = 0;
    const Sequence s = Sequence::Create()
                           .AppendCallback([&] { ++cycles; })
                           .AppendInterval(0.0f)
                           .Append(MoveX(1.0f, 0.0f))
                           .SetLoops(-1);
    Steps(4, 0.5f);
    EXPECT_EQ(cycles, 4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, BuiltPausedThenPlayed) {
    const Sequence s = Sequence::Create().Append(MoveX(10.0f, 1.0f)).SetLoops(-1, LoopType::Yoyo);
    s.Pause();
    Step(0.5f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(SequenceTest, KillStopsTheChildrenAndCompleteRunsThemToTheEnd) {
    const Tween child = MoveX(10.0f, 1.0f).OnComplete(Note("child"));
    const Sequence killed = Sequence::Create().Append(child);
    Step(0.5f);
    killed.Kill();
    EXPECT_FALSE(child.IsActive());
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_TRUE(log.empty());

    const Sequence completed =
        Sequence::Create().Append(MoveY(3.0f, 1.0f)).AppendCallback(Note("cb")).OnComplete(Note("done"));
    completed.Complete();
    EXPECT_EQ(y, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "done"}));
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
    engine::ScopedLogCapture capture;
    const Tween child = MoveX(10.0f, 1.0f);
    Sequence s = Sequence::Create().Append(child);
    child.Complete(); // refused: the sequence owns it
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "sequence"));
    EXPECT_EQ(x, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f) << "a child advances once per update, through its sequence only";
    EXPECT_EQ(engine::tween::TweenManager::Instance().ActiveCount(), 1u);

    Sequence::Create().Append(child); // already in a sequence
    Step(0.1f);
    s.Append(MoveY(1.0f, 1.0f)); // too late: the sequence runs
    EXPECT_GE(capture.Count(engine::LogLevel::Warning), 3u);
    EXPECT_FLOAT_EQ(x, 6.0f);
}

TEST_F(SequenceTest, TheSequenceEaseShapesItsWholeTimeline) {
    Sequence::Create().Append(MoveX(10.0f, 1.0f)).SetEase(Ease::InQuad);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(SequenceTest, AChildWhoseTargetHasGoneIsSkippedWhileTheRestPlays) {
    tweentest::Mortal m;
    int reads = 0;
    Sequence::Create()
        .Append(MoveX(10.0f, 0.5f))
        .Append(To<float>(
                    [&] {
                        ++reads;
                        return m.value;
                    },
                    [&](const float& v) { m.value = v; }, 1.0f, 0.5f)
                    .SetTarget(m))
        .AppendCallback(Note("end"));
    Step(0.25f);
    m.life.reset(); // the second child's object is destroyed before its turn
    Step(1.0f);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(m.value, 0.0f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, SequenceOfDestroyedTargetsEndsSilently) {
    tweentest::Mortal m;
    const Sequence s =
        Sequence::Create()
            .Append(To<float>([&] { return m.value; }, [&](const float& v) { m.value = v; }, 1.0f, 1.0f)
                        .SetTarget(m))
            .SetLoops(-1)
            .OnComplete(Note("done"));
    Step(0.5f);
    m.life.reset();
    Step(0.5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.empty());
}

} // namespace
