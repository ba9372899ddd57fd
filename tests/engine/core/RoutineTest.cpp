/*
 * Runs engine routines, which are C++ coroutines started on a component, in a headless app and
 * checks in which frame and in which order they resume. Many tests start a body from `Runner`,
 * advance frames with `Step` and compare the trace, whose entries read like "step@2", with the
 * expected one. `StartRoutine` runs a body at once up to its first wait, so the first marks carry
 * the frame of the start and later ones come from frame steps. Stops, exceptions, dead owners and
 * expired tokens show up as marks that stay absent and in what the handle reports.
 */
#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Routines = support::HeadlessTest;
using Trace = std::vector<std::string>;

// A component whose routines leave marks; each test picks the routine it needs.
struct Runner : engine::Component {
    Trace trace;
    // The routine that `WaitHandle` awaits. Set it before starting `WaitHandle`, because that body
    // reads it during the `StartRoutine` call itself.
    engine::RoutineHandle other;

    // The frame number is added at the moment of the mark, so comparing traces checks both the
    // order and the frame of each entry.
    void Mark(std::string text) {
        trace.push_back(std::move(text) + "@" + std::to_string(engine::Time::frameCount()));
    }

    // Waits `count` times and ends in the frame of its last step: `Steps(2)` started in frame 0
    // leaves begin@0, step@1, step@2 and end@2. With a count of 0 it would run to its end without
    // waiting.
    engine::Routine Steps(int count) {
        Mark("begin");
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame{};
            Mark("step");
        }
        Mark("end");
    }
    engine::Routine WaitScaled(float seconds) {
        co_await engine::Seconds(seconds);
        Mark("scaled");
    }
    engine::Routine WaitReal(float seconds) {
        co_await engine::RealSeconds(seconds);
        Mark("real");
    }
    // The flag is held by reference across both waits, so the test can steer the routine by
    // changing its own variable. That variable has to outlive the routine.
    engine::Routine WaitFor(const bool& flag) {
        co_await engine::WaitUntil([&flag] { return flag; });
        Mark("until");
        co_await engine::WaitWhile([&flag] { return flag; });
        Mark("while");
    }
    // Takes the wait by reference, so a test can go on reading the counters of the very object
    // being polled. The object must live until the wait is over.
    template <class Wait> engine::Routine WaitCustom(Wait& wait) {
        co_await wait;
        Mark("custom");
    }
    engine::Routine WaitHandle() {
        co_await other;
        Mark("after-other");
    }
    // With `fail` set, it throws after its wait, so the exception arises in a later frame than the
    // call that started the parent.
    engine::Routine Child(bool fail) {
        Mark("child-begin");
        co_await engine::NextFrame{};
        if (fail) {
            throw std::runtime_error("child broke");
        }
        Mark("child-end");
    }
    // An exception from the child comes out of the `co_await` expression, which is why an ordinary
    // try block catches it. "parent-end" is marked on both paths, and the wait after it shows that
    // the parent can still suspend after catching.
    engine::Routine Parent(bool childFails) {
        Mark("parent-begin");
        try {
            co_await Child(childFails);
        } catch (const std::exception& e) {
            Mark(std::string("caught:") + e.what());
        }
        Mark("parent-end");
        co_await engine::NextFrame{};
        Mark("parent-after");
    }
    // The label is taken by value because a coroutine keeps its own copy of such parameters. A
    // reference to a caller's temporary, such as the result of `std::to_string(i)`, would dangle
    // after the first wait.
    engine::Routine Endless(std::string label) {
        while (true) {
            co_await engine::NextFrame{};
            Mark(label);
        }
    }
    engine::Routine NestedEndless() { co_await Endless("nested"); }
    engine::Routine StopSelfThenWait() {
        Mark("running");
        StopRoutine(other);
        Mark("still-running-until-the-wait");
        co_await engine::NextFrame{};
        Mark("never");
    }
    // The throw comes after a wait, so it happens inside a frame step and not inside
    // `StartRoutine`.
    engine::Routine Throws() {
        Mark("before");
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    }
};

TEST_F(Routines, StartRunsTheBodyToItsFirstWaitAndTheHandleKnowsItsOwner) {
    auto& runner = MakeWith<Runner>("r");
    const engine::RoutineHandle handle = runner.StartRoutine(runner.Steps(2));
    EXPECT_EQ(runner.trace, (Trace{"begin@0"}));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(handle.Owner().Get(), &runner);
    // One frame more than the body needs, which shows that nothing is added after the end. The
    // ended handle still counts as set: `IsSet` and `IsRunning` answer different questions.
    Step(3);
    EXPECT_EQ(runner.trace, (Trace{"begin@0", "step@1", "step@2", "end@2"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(handle.IsSet());
}

TEST_F(Routines, TimedWaitsFollowTheirClock) {
    struct Case {
        bool real;
        float seconds;
        float scale;
        int frames; // frames of 0.1 s after which it has resumed (0: still waiting after 30)
    };
    // At scale 1 the scaled clock reads 0.1, 0.2, 0.3 and passes 0.25 in frame 3. At scale 0.5
    // each frame adds only 0.05, so 0.25 is reached in frame 5.
    const Case cases[] = {
        {false, 0.25f, 1.0f, 3}, {false, 0.25f, 0.5f, 5}, {false, 0.25f, 0.0f, 0}, // frozen at time scale 0
        {false, 0.0f, 1.0f, 1}, // even a zero wait lasts until the next frame
        {true, 0.25f, 0.0f, 3}, // real time runs on at any scale
        {true, 0.25f, 1.0f, 3},
    };
    for (const Case& c : cases) {
        // A new app for each case starts the clock and the frame count afresh. It is also the
        // current app, so the object created next belongs to it and is driven by `fresh.Frame`.
        engine::App fresh;
        auto& runner = engine::GameObject::Create("r").AddComponent<Runner>();
        engine::Time::SetTimeScale(c.scale);
        runner.StartRoutine(c.real ? runner.WaitReal(c.seconds) : runner.WaitScaled(c.seconds));
        int resumedAt = 0;
        // Stops at the first mark, so `resumedAt` is the frame of resumption. It keeps its 0 if 30
        // frames pass without one, which is what the frozen case expects.
        for (int frame = 1; frame <= 30 && resumedAt == 0; ++frame) {
            fresh.Frame(0.1f);
            if (!runner.trace.empty()) {
                resumedAt = frame;
            }
        }
        EXPECT_EQ(resumedAt, c.frames)
            << (c.real ? "real " : "scaled ") << c.seconds << " at scale " << c.scale;
    }
}

TEST_F(Routines, PredicateWaitsAreAskedWhenAwaitedAndThenOncePerFrame) {
    auto& runner = MakeWith<Runner>("r");
    bool flag = true;
    // With the flag true, `WaitUntil` lets the body through within this call, and the body then
    // suspends in `WaitWhile`. The two steps below leave it there, and clearing the flag releases
    // it in frame 3.
    runner.StartRoutine(runner.WaitFor(flag));
    EXPECT_EQ(runner.trace, (Trace{"until@0"})) << "already true: no wait at all";
    Step(2);
    EXPECT_EQ(runner.trace.size(), 1u);
    flag = false;
    Step();
    EXPECT_EQ(runner.trace, (Trace{"until@0", "while@3"}));
}

TEST_F(Routines, CustomWaitIsPolledOncePerFrame) {
    // A wait that counts time by itself, like a game-time wait: 1 s at frames of 0.4 s ends at the
    // third question.
    struct CountingWait : engine::CustomWait {
        float timer = 0;
        int asked = 0;
        bool keepWaiting() override {
            ++asked;
            timer += engine::Time::deltaTime();
            if (timer >= 1.0f) {
                // Starting again from zero leaves the object ready for another wait; the test
                // checks this through `wait.timer`.
                timer = 0;
                return false;
            }
            return true;
        }
    };
    auto& runner = MakeWith<Runner>("r");
    // Gives `deltaTime` the value 0.4 before the wait is first asked. The question put during
    // `StartRoutine` then already counts 0.4, followed by 0.8 in frame 2 and 1.2 in frame 3, where
    // the wait ends.
    Step(1, 0.4f);
    CountingWait wait;
    // Through the base reference the template is instantiated for `CustomWait`, so the polling has
    // to reach `keepWaiting` by virtual dispatch.
    engine::CustomWait& base = wait;
    runner.StartRoutine(runner.WaitCustom(base));
    EXPECT_EQ(wait.asked, 1);
    Step(1, 0.4f);
    EXPECT_EQ(wait.asked, 2);
    EXPECT_TRUE(runner.trace.empty());
    Step(1, 0.4f);
    EXPECT_EQ(wait.asked, 3);
    EXPECT_EQ(runner.trace, (Trace{"custom@3"}));
    EXPECT_EQ(wait.timer, 0);
    Step(3, 0.4f);
    EXPECT_EQ(wait.asked, 3) << "a finished wait is not asked again";

    // Any type with keepWaiting() works, without deriving from the base.
    struct Plain {
        // Asked on start it sees 2, in frame 7 it sees 1 and in frame 8 it sees 0, which ends the
        // wait. Six frames have already passed at this point, hence custom@8.
        int left = 2;
        bool keepWaiting() { return left-- > 0; }
    } plain;
    runner.trace.clear();
    runner.StartRoutine(runner.WaitCustom(plain));
    Step(2);
    EXPECT_EQ(runner.trace, (Trace{"custom@8"}));
}

TEST_F(Routines, AwaitingAHandleResumesInTheFrameThatRoutineEnds) {
    auto& runner = MakeWith<Runner>("r");
    // The worker is started first, so `other` holds its handle when the second routine reads it.
    // Both finish in frame 2, with the awaiting routine marking after "end".
    runner.other = runner.StartRoutine(runner.Steps(2));
    runner.StartRoutine(runner.WaitHandle());
    Step(2);
    EXPECT_EQ(runner.trace, (Trace{"begin@0", "step@1", "step@2", "end@2", "after-other@2"}));

    // Stopping the awaited routine also ends the wait, in that same frame.
    runner.trace.clear();
    runner.other = runner.StartRoutine(runner.Endless("loop"));
    runner.StartRoutine(runner.WaitHandle());
    Step();
    // The stop falls between frames 3 and 4. In frame 4 the loop leaves no further mark, while its
    // waiter resumes.
    runner.StopRoutine(runner.other);
    Step();
    EXPECT_EQ(runner.trace, (Trace{"loop@3", "after-other@4"}));

    // A handle that already ended lets the awaiting routine straight through.
    runner.trace.clear();
    // `other` still holds the stopped handle, and the mark appears without any `Step`, so this
    // await did not suspend.
    runner.StartRoutine(runner.WaitHandle());
    EXPECT_EQ(runner.trace, (Trace{"after-other@4"}));
}

TEST_F(Routines, NestedRoutineRunsInlineAndStopsWithItsParent) {
    auto& runner = MakeWith<Runner>("r");
    // The child's first part runs within the same `StartRoutine` call, and in frame 1 the parent
    // carries on in the frame where the child ends. Nesting costs no extra frame in either
    // direction.
    runner.StartRoutine(runner.Parent(false));
    EXPECT_EQ(runner.trace, (Trace{"parent-begin@0", "child-begin@0"}));
    Step();
    EXPECT_EQ(runner.trace, (Trace{"parent-begin@0", "child-begin@0", "child-end@1", "parent-end@1"}));
    Step();
    EXPECT_EQ(runner.trace.back(), "parent-after@2");

    runner.trace.clear();
    // Only the outer routine has a handle here. Stopping it has to end the nested loop too, or the
    // trace would grow past its two entries in the last two frames.
    const auto parent = runner.StartRoutine(runner.NestedEndless());
    Step(2);
    EXPECT_EQ(runner.trace, (Trace{"nested@3", "nested@4"}));
    runner.StopRoutine(parent);
    Step(2);
    EXPECT_EQ(runner.trace.size(), 2u);
}

TEST_F(Routines, NestedExceptionReachesTheParent) {
    auto& runner = MakeWith<Runner>("r");
    // The child throws in frame 1, and the parent catches it and marks its end in that same frame,
    // then goes on to frame 2 as it would after a normal return.
    runner.StartRoutine(runner.Parent(true));
    Step(2);
    EXPECT_EQ(runner.trace, (Trace{"parent-begin@0", "child-begin@0", "caught:child broke@1", "parent-end@1",
                                   "parent-after@2"}));
}

TEST_F(Routines, AThrowingRoutineEndsAndLogs) {
    auto& runner = MakeWith<Runner>("r");
    const auto handle = runner.StartRoutine(runner.Throws());
    // No body catches this exception, yet it does not leave `Step`. It ends the routine, and its
    // text goes to the log as an error.
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runner.trace, (Trace{"before@0"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(Routines, StoppingFromInsideEndsAtTheNextWait) {
    auto& runner = MakeWith<Runner>("r");
    struct SelfStopper : engine::Component {
        // Assigned once `StartRoutine` has returned, when the body has already run to its first
        // wait. `Body` therefore waits a frame before it uses the handle.
        engine::RoutineHandle self;
        std::vector<std::string> trace;
        engine::Routine Body() {
            trace.push_back("running");
            co_await engine::NextFrame{};
            // A coroutine can be destroyed only while it is suspended, so the code after this call
            // still runs. The routine ends at the following `co_await`, and "never" is not
            // reached.
            StopRoutine(self);
            trace.push_back("after-stop");
            co_await engine::NextFrame{};
            trace.push_back("never");
        }
        engine::Routine StopsAll() {
            co_await engine::NextFrame{};
            // Covers the calling routine as well as the others of this component. The bystander's
            // body comes from another component, but it counts as the stopper's because the
            // stopper started it.
            StopAllRoutines();
            trace.push_back("after-stop-all");
            co_await engine::NextFrame{};
            trace.push_back("never");
        }
    };
    auto& stopper = MakeWith<SelfStopper>("s");
    stopper.self = stopper.StartRoutine(stopper.Body());
    Step(3);
    EXPECT_EQ(stopper.trace, (std::vector<std::string>{"running", "after-stop"}));
    EXPECT_FALSE(stopper.self.IsRunning());
    stopper.StopRoutine(stopper.self); // an ended handle: nothing happens

    stopper.trace.clear();
    stopper.StartRoutine(stopper.StopsAll());
    const auto bystander = stopper.StartRoutine(runner.Endless("x")); // owned by the stopper
    Step(3);
    EXPECT_EQ(stopper.trace, (std::vector<std::string>{"after-stop-all"}));
    EXPECT_FALSE(bystander.IsRunning());
}

TEST_F(Routines, StoppingTheAwaiterFromTheAwaitedRoutineIsSafe) {
    // The two routines refer to each other through handles: the waiter awaits the worker, and the
    // worker stops the waiter just before it ends itself. The end of the worker must then not
    // resume a routine that has been stopped.
    struct Pair : engine::Component {
        engine::RoutineHandle waiter;
        engine::RoutineHandle worker;
        std::vector<std::string> trace;
        engine::Routine Waiter() {
            co_await worker;
            trace.push_back("waiter-resumed");
        }
        engine::Routine Worker() {
            co_await engine::NextFrame{};
            StopRoutine(waiter);
            trace.push_back("worker-done");
        }
    };
    auto& pair = MakeWith<Pair>("p");
    // The worker comes first because `Waiter` reads `worker` as soon as it is started. `Worker`
    // reads `waiter` only after a frame, when both handles are set.
    pair.worker = pair.StartRoutine(pair.Worker());
    pair.waiter = pair.StartRoutine(pair.Waiter());
    Step(3);
    EXPECT_EQ(pair.trace, (std::vector<std::string>{"worker-done"}));
    EXPECT_FALSE(pair.waiter.IsRunning());
}

TEST_F(Routines, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    auto& runner = MakeWith<Runner>("r");
    const auto handle = runner.StartRoutine(runner.Endless("tick"));
    runner.SetEnabled(false);
    Step();
    EXPECT_EQ(runner.trace, (Trace{"tick@1"})) << "a disabled component's routines run on";
    // Deactivation ends the routine during the call: the handle reports it before another frame is
    // run.
    runner.gameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    Step();
    runner.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(runner.trace, (Trace{"tick@1"})) << "reactivation does not bring it back";

    runner.gameObject().SetActive(false);
    // Starting on an inactive object yields an unset handle and a warning. The caller gets no
    // exception, so `IsSet` is the way to tell.
    EXPECT_FALSE(runner.StartRoutine(runner.Endless("x")).IsSet());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
    runner.gameObject().SetActive(true);

    const auto second = runner.StartRoutine(runner.Endless("tock"));
    engine::Destroy(runner.gameObject());
    // After this step the object is gone and `runner` must not be used any more. The handle can
    // still be asked, and it reports no owner.
    Step();
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(second.Owner());
}

TEST_F(Routines, EndOfFrameResumesThisFrameWhenAwaitedBeforeDrawing) {
    struct Late : engine::Component {
        std::vector<int> frames;
        engine::Routine Body() {
            co_await engine::EndOfFrame{};
            frames.push_back(engine::Time::frameCount());
            co_await engine::EndOfFrame{};
            frames.push_back(engine::Time::frameCount());
        }
        // Starts a second routine during frame 2, before that frame's end, so its first wait
        // finishes in the same frame. It records 2 and 3, while the one started before frame 1
        // records 1 and 2; together that gives 1, 2, 2, 3.
        void Update() override {
            if (engine::Time::frameCount() == 2) {
                StartRoutine(Body());
            }
        }
    };
    auto& late = MakeWith<Late>("l");
    late.StartRoutine(late.Body()); // outside a frame: the next frame's end
    Step(3);
    EXPECT_EQ(late.frames, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(Routines, ManyRoutinesResumeInStartOrder) {
    auto& runner = MakeWith<Runner>("r");
    for (int i = 0; i < 5; ++i) {
        // All five wait for the same frame, so the trace shows the order in which the scheduler
        // resumes them.
        runner.StartRoutine(runner.Endless(std::to_string(i)));
    }
    Step();
    EXPECT_EQ(runner.trace, (Trace{"0@1", "1@1", "2@1", "3@1", "4@1"}));
}

TEST_F(Routines, ARoutineBoundToItsBodysObjectStopsWhenThatObjectDies) {
    // The runner pattern: a long-lived runner runs a body that works on a plain object of the game.
    struct Mission {
        // Only the ownership matters here, not the number. The mission holds the sole
        // `shared_ptr`, so weak pointers made from it expire when the mission is destroyed.
        std::shared_ptr<int> life = std::make_shared<int>(0);
        int steps = 0;
        std::weak_ptr<const void> LifeToken() const { return life; }
        // A member coroutine keeps just the `this` pointer and does not keep its object alive.
        // That is why the start below also passes a token.
        engine::Routine Count() {
            while (true) {
                co_await engine::NextFrame{};
                ++steps;
            }
        }
    };
    auto& runner = MakeWith<Runner>("runner");
    auto mission = std::make_unique<Mission>();
    const engine::RoutineHandle handle = runner.StartRoutine(mission->Count(), mission->LifeToken());
    Step(2);
    EXPECT_EQ(mission->steps, 2);
    mission.reset(); // resuming now would write into freed memory
    // Reads false without a frame step: the expired token alone is enough for the handle to report
    // the routine as ended.
    EXPECT_FALSE(handle.IsRunning());
    Step(3);
    EXPECT_EQ(runner.trace, Trace{});

    // The temporary `shared_ptr` dies at the end of this statement, so the token has expired
    // before it is used. `Steps` marks "begin" as soon as it runs, so the empty trace below proves
    // that the body was not entered.
    const std::weak_ptr<const void> gone = std::make_shared<int>(0);
    EXPECT_FALSE(runner.StartRoutine(runner.Steps(1), gone).IsSet()) << "refused for a body already gone";
    EXPECT_TRUE(runner.trace.empty());
}

TEST_F(Routines, StoppingARoutineWhoseStopIsUnderWayIsQuiet) {
    struct Twice : engine::Component {
        engine::RoutineHandle self;
        engine::Routine Body() {
            StopRoutine(self);
            StopRoutine(self); // the stop is already on its way: no complaint
            co_await engine::NextFrame{};
        }
    };
    auto& twice = MakeWith<Twice>("twice");
    twice.self = twice.StartRoutine(twice.Body());
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_FALSE(twice.self.IsRunning());
}

TEST_F(Routines, AwaitingAnotherAppsRoutineWaitsForThatRoutine) {
    auto& waiter = MakeWith<Runner>("waiter");
    auto& mine = MakeWith<Runner>("mine");
    // An endless routine in our own app that takes the slot number the other app's routine gets
    // too. If the wait looked the slot up in the wrong scheduler, it would follow this loop and
    // not end.
    const engine::RoutineHandle local = mine.StartRoutine(mine.Endless("local"));
    {
        engine::App other;
        auto& theirs = engine::GameObject::Create("theirs").AddComponent<Runner>();
        waiter.other = theirs.StartRoutine(theirs.Steps(2));
        // Creating `other` made it the current app, which is how `theirs` came to be in it. Ours
        // has to be current again before the waiter is started and stepped.
        app.MakeCurrent();
        // Same slot numbers in two schedulers: the wait must follow the other app's routine, not ours.
        waiter.StartRoutine(waiter.WaitHandle());
        Step(2);
        EXPECT_EQ(waiter.trace, Trace{}) << "their routine still runs";
        // Two frames of the other app finish `Steps(2)`. Our app has run two frames by then, so
        // the waiter resumes in its third.
        other.RunFrames(2, kFrame);
        app.MakeCurrent();
        Step(1);
        EXPECT_EQ(waiter.trace, Trace{"after-other@3"});
    }
    app.MakeCurrent();
    EXPECT_TRUE(local.IsRunning());
}

} // namespace
