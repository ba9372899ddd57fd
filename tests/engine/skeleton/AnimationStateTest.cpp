#include "engine/skeleton/AnimationState.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::skeleton::Animation;
using engine::skeleton::AnimationEvent;
using engine::skeleton::AnimationState;
using engine::skeleton::SkeletonData;
using engine::skeleton::TrackEntry;

std::shared_ptr<const SkeletonData> Data() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "hero";
    data->animations = {
        Animation{"Idle", 1.0f, {}},
        Animation{"Jump", 0.5f, {AnimationEvent{"lift", 0.0f}, AnimationEvent{"land", 0.4f}}},
        Animation{"Punch", 0.3f, {AnimationEvent{"hit", 0.15f}}},
        Animation{"Walk", 0.4f, {AnimationEvent{"step", 0.2f}, AnimationEvent{"end", 0.4f}}},
    };
    return data;
}

// Records every notice of the state, in order, as "kind:animation" (and the event name).
class AnimationStateTest : public testing::Test {
protected:
    AnimationStateTest() : state(Data()) {
        state.OnStart().AddCallback(this, [this](TrackEntry e) { Note("start", e); });
        state.OnComplete().AddCallback(this, [this](TrackEntry e) { Note("complete", e); });
        state.OnEnd().AddCallback(this, [this](TrackEntry e) { Note("end", e); });
        state.OnEvent().AddCallback(this, [this](TrackEntry e, const AnimationEvent& ev) {
            log.push_back(ev.name + ":" + std::string(e.animationName()));
        });
    }

    void Note(const char* kind, const TrackEntry& e) {
        log.push_back(std::string(kind) + ":" + std::string(e.animationName()));
    }

    AnimationState state;
    std::vector<std::string> log;
};

TEST_F(AnimationStateTest, OneShotCompletesOnceAndHoldsItsLastFrame) {
    const TrackEntry punch = state.SetAnimation(0, "Punch", false);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Punch"}));
    int completes = 0;
    punch.OnComplete().AddCallback(this, [&](TrackEntry) { ++completes; });
    state.Update(0.2f);
    EXPECT_FALSE(punch.IsComplete());
    state.Update(0.2f);
    EXPECT_TRUE(punch.IsComplete());
    state.Update(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(state.GetCurrent(0), punch) << "a finished one-shot stays on its track";
    EXPECT_FALSE(punch.IsEnded());
    EXPECT_NEAR(punch.trackTime(), 1.4f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Punch", "hit:Punch", "complete:Punch"}));
}

TEST_F(AnimationStateTest, LoopingEntryCompletesEveryLoopEvenWithinOneLongStep) {
    const TrackEntry walk = state.SetAnimation(0, "Walk", true);
    int completes = 0;
    int steps = 0;
    walk.OnComplete().AddCallback(this, [&](TrackEntry) { ++completes; });
    walk.OnEvent().AddCallback(this, [&](TrackEntry, const AnimationEvent& e) { steps += e.name == "step"; });
    state.Update(0.3f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(steps, 1);
    state.Update(1.0f); // 1.3 s: three loops finished
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(walk.animationTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(walk.IsComplete());
}

TEST_F(AnimationStateTest, EventsAtTheStartAndEndOfALoopFireOncePerLoop) {
    state.SetAnimation(0, "Jump", true);
    state.Update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Jump", "lift:Jump"}));
    log.clear();
    state.Update(0.5f); // exactly one loop: land, complete, and the next loop's lift
    EXPECT_EQ(log, (std::vector<std::string>{"land:Jump", "complete:Jump", "lift:Jump"}));
    log.clear();
    state.Update(0.25f);
    EXPECT_TRUE(log.empty());
    state.SetAnimation(0, "Walk", true);
    log.clear();
    state.Update(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"step:Walk", "end:Walk", "complete:Walk"}));
}

TEST_F(AnimationStateTest, ReplacedEntryEndsAndNeverCompletes) {
    const TrackEntry jump = state.SetAnimation(0, "Jump", false);
    int jumpCompletes = 0;
    int jumpEnds = 0;
    jump.OnComplete().AddCallback(this, [&](TrackEntry) { ++jumpCompletes; });
    jump.OnEnd().AddCallback(this, [&](TrackEntry) { ++jumpEnds; });
    state.Update(0.25f);
    const TrackEntry idle = state.SetAnimation(0, "Idle", true);
    state.Update(2.0f);
    EXPECT_EQ(jumpCompletes, 0);
    EXPECT_EQ(jumpEnds, 1);
    EXPECT_TRUE(jump.IsEnded());
    EXPECT_NEAR(jump.trackTime(), 0.25f, 1e-6f) << "an ended entry stands still";
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Jump", "lift:Jump", "end:Jump", "start:Idle",
                                             "complete:Idle", "complete:Idle"}));
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenTheCurrentCompletesAndKeepsTheOvershoot) {
    state.SetAnimation(0, "Punch", false);
    const TrackEntry idle = state.AddAnimation(0, "Idle", true, 0.0f);
    EXPECT_FALSE(idle.IsEnded());
    state.Update(0.25f);
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Punch");
    state.Update(0.1f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_NEAR(idle.trackTime(), 0.05f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Punch", "hit:Punch", "complete:Punch", "end:Punch",
                                             "start:Idle"}));
}

TEST_F(AnimationStateTest, AChainOfQueuedEntriesCanPassInOneStep) {
    state.SetAnimation(0, "Punch", false);
    state.AddAnimation(0, "Jump", false, 0.0f);
    state.AddAnimation(0, "Idle", false, 0.0f);
    state.Update(1.0f);
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Idle");
    EXPECT_NEAR(state.GetCurrent(0).trackTime(), 0.2f, 1e-5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start:Punch", "hit:Punch", "complete:Punch", "end:Punch",
                                             "start:Jump", "lift:Jump", "land:Jump", "complete:Jump",
                                             "end:Jump", "start:Idle"}));
}

TEST_F(AnimationStateTest, QueuedAfterALoopStartsAtTheEndOfTheCurrentLoop) {
    state.SetAnimation(0, "Walk", true);
    state.Update(0.5f); // into the second loop
    const TrackEntry punch = state.AddAnimation(0, "Punch", false, 0.0f);
    EXPECT_NEAR(punch.delay(), 0.8f, 1e-5f);
    state.Update(0.25f);
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Walk");
    state.Update(0.1f);
    EXPECT_EQ(state.GetCurrent(0), punch);
    EXPECT_NEAR(punch.trackTime(), 0.05f, 1e-5f);
}

TEST_F(AnimationStateTest, PositiveDelayCountsFromThePreviousEntrysStart) {
    state.SetAnimation(0, "Idle", false);
    const TrackEntry jump = state.AddAnimation(0, "Jump", false, 0.3f);
    state.Update(0.25f);
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Idle");
    state.Update(0.1f);
    EXPECT_EQ(state.GetCurrent(0), jump);

    const TrackEntry late = state.AddAnimation(1, "Punch", false, 0.5f); // an empty track waits first
    EXPECT_EQ(state.GetCurrent(1), late);
    state.Update(0.4f);
    EXPECT_EQ(late.trackTime(), 0.0f);
    state.Update(0.2f);
    EXPECT_NEAR(late.trackTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, TimeScalesOfStateAndEntryMultiply) {
    const TrackEntry walk = state.SetAnimation(0, "Walk", false);
    walk.SetTimeScale(0.5f);
    state.SetTimeScale(2.0f);
    const TrackEntry idle = state.AddAnimation(0, "Idle", true, 0.0f);
    idle.SetTimeScale(3.0f);
    state.Update(0.1f);
    EXPECT_NEAR(walk.trackTime(), 0.1f, 1e-6f);
    // 0.4 s of Walk at 2 × 0.5 takes 0.3 s more; the last 0.05 s run Idle at 2 × 3.
    state.Update(0.35f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_NEAR(idle.trackTime(), 0.3f, 1e-5f);

    idle.SetTimeScale(0.0f); // frozen, as a switched-off mine
    state.Update(5.0f);
    EXPECT_NEAR(idle.trackTime(), 0.3f, 1e-5f);
}

TEST_F(AnimationStateTest, CompletionHandlerMayReplaceTheEntryItCompletes) {
    // "Disappear once; when it completes (one time only): loop the next".
    const TrackEntry once = state.SetAnimation(0, "Punch", false);
    int handled = 0;
    once.OnComplete().AddCallback(this, [&](TrackEntry) {
        ++handled;
        state.SetAnimation(0, "Walk", true);
    });
    state.Update(0.5f);
    state.Update(0.5f);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Walk");
    EXPECT_EQ(log, (std::vector<std::string>{"start:Punch", "hit:Punch", "end:Punch", "start:Walk",
                                             "step:Walk", "end:Walk", "complete:Walk"}));
}

TEST_F(AnimationStateTest, ClearingEndsTheCurrentAndDropsTheQueued) {
    state.SetAnimation(0, "Punch", false);
    const TrackEntry queued = state.AddAnimation(0, "Idle", true, 0.0f);
    state.SetAnimation(1, "Walk", true);
    log.clear();
    state.ClearTrack(0);
    EXPECT_FALSE(state.GetCurrent(0));
    EXPECT_TRUE(queued.IsEnded());
    EXPECT_EQ(log, (std::vector<std::string>{"end:Punch"}));
    state.ClearTracks();
    EXPECT_FALSE(state.GetCurrent(1));
    EXPECT_EQ(log.back(), "end:Walk");
    state.Update(1.0f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationStateTest, SettingATrackAgainDropsWhatWasQueuedOnIt) {
    state.SetAnimation(0, "Punch", false);
    const TrackEntry queued = state.AddAnimation(0, "Idle", true, 0.0f);
    state.SetAnimation(0, "Jump", false);
    state.Update(2.0f);
    EXPECT_TRUE(queued.IsEnded());
    EXPECT_EQ(state.GetCurrent(0).animationName(), "Jump");
}

TEST_F(AnimationStateTest, EmptyAnimationHoldsForItsMixThenEmptiesTheTrack) {
    state.SetAnimation(0, "Walk", true);
    const TrackEntry empty = state.SetEmptyAnimation(0, 0.2f);
    EXPECT_EQ(state.GetCurrent(0), empty);
    EXPECT_TRUE(empty.IsComplete());
    state.Update(0.1f);
    EXPECT_EQ(state.GetCurrent(0), empty);
    state.Update(0.1f);
    EXPECT_FALSE(state.GetCurrent(0));
    EXPECT_TRUE(empty.IsEnded());
}

TEST_F(AnimationStateTest, UnknownAnimationLeavesTheTrackAlone) {
    engine::ScopedLogCapture capture;
    const TrackEntry idle = state.SetAnimation(0, "Idle", true);
    const TrackEntry none = state.SetAnimation(0, "Dance", true);
    EXPECT_FALSE(none);
    EXPECT_FALSE(state.AddAnimation(0, "Dance", true, 0.0f));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Animation not found: Dance"));
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(none.animationName(), "");
    EXPECT_FALSE(none.IsComplete());
    none.OnComplete().AddCallback(this, [](TrackEntry) { FAIL(); });
    state.Update(3.0f);
    EXPECT_EQ(state.data().FindAnimation("Dance"), nullptr);
}

TEST_F(AnimationStateTest, EntriesStaySafeToHoldAfterTheStateIsGone) {
    TrackEntry kept;
    {
        AnimationState other(Data());
        kept = other.SetAnimation(2, "Jump", true);
        other.Update(0.6f);
    }
    EXPECT_EQ(kept.animationName(), "Jump");
    EXPECT_FLOAT_EQ(kept.animationDuration(), 0.5f);
    EXPECT_EQ(kept.trackIndex(), 2);
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_NEAR(kept.animationTime(), 0.1f, 1e-5f);
}

} // namespace
