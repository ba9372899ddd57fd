#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/Headless.h"
#include "support/Journal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using support::Journal;
using FrameOrder = support::HeadlessTest;

// Leaves a trace at every step of a frame that a component or routine can see.
struct Tracer : engine::Component {
    Journal* journal = nullptr;
    bool destroyNextFrame = false;

    void Start() override {
        journal->push_back("Start");
        StartRoutine(EveryFrame());
        StartRoutine(AtEndOfFrame());
    }
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override {
        journal->push_back("Update");
        if (destroyNextFrame) {
            engine::Destroy(gameObject());
        }
    }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    void OnDisable() override { journal->push_back("OnDisable"); }
    void OnDestroy() override { journal->push_back("OnDestroy"); }

    engine::Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame{};
            journal->push_back("Routine");
        }
    }
    engine::Routine AtEndOfFrame() {
        while (true) {
            co_await engine::EndOfFrame{};
            journal->push_back("EndOfFrame");
        }
    }
};

TEST_F(FrameOrder, OneFrameRunsItsStepsInTheEngineOrder) {
    for (auto [step, name] :
         {std::pair{engine::FrameStep::Input, "Input"}, std::pair{engine::FrameStep::FixedStep, "Physics"},
          std::pair{engine::FrameStep::Animate, "Animate"}, std::pair{engine::FrameStep::Draw, "Draw"}}) {
        app.AddStepHook(step, [this, name = std::string(name)] { journal.push_back(name); });
    }
    engine::SceneManager::Register("Next", [&](engine::Scene&) { journal.push_back("SceneBuilt"); });
    auto& tracer = MakeWith<Tracer>("t");
    tracer.journal = &journal;

    Step(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"Input", "Start", "FixedUpdate", "Physics", "Update", "Animate", "LateUpdate",
                                "Draw", "EndOfFrame"}));

    journal.clear();
    tracer.destroyNextFrame = true;
    engine::SceneManager::LoadScene("Next");
    Step(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"Input", "FixedUpdate", "Physics", "Update", "Routine", "Animate",
                                "LateUpdate", "Draw", "EndOfFrame", "OnDisable", "OnDestroy", "SceneBuilt"}));
}

TEST_F(FrameOrder, FixedStepsFollowScaledTimeInStepsOfTwoHundredths) {
    int steps = 0;
    float seenDelta = 0;
    app.AddStepHook(engine::FrameStep::FixedStep, [&] {
        ++steps;
        seenDelta = engine::Time::deltaTime();
    });
    Step(1, 0.05f);
    EXPECT_EQ(steps, 2);
    EXPECT_FLOAT_EQ(seenDelta, 0.02f);
    Step(1, 0.01f);
    EXPECT_EQ(steps, 3) << "0.06 s of scaled time make three steps";
    engine::Time::SetTimeScale(0);
    Step(10, 0.05f);
    EXPECT_EQ(steps, 3);
}

TEST_F(FrameOrder, RemovedHookStopsRunning) {
    int calls = 0;
    const int id = app.AddStepHook(engine::FrameStep::Animate, [&] { ++calls; });
    Step();
    app.RemoveStepHook(id);
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameOrder, ClocksAdvanceClampAndScale) {
    struct Case {
        float frameTime;
        float scale;
        float delta;
        float unscaled;
    };
    const Case cases[] = {
        {0.1f, 1.0f, 0.1f, 0.1f},
        {0.1f, 0.5f, 0.05f, 0.1f},
        {0.1f, 0.0f, 0.0f, 0.1f},
        {1.0f, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f}, // a long frame is clamped
        {1.0f, 2.0f, 2.0f / 3.0f, 1.0f / 3.0f},
        {-1.0f, 1.0f, 0.0f, 0.0f},
    };
    double real = 0;
    double scaled = 0;
    double unscaled = 0;
    int frames = 0;
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.scale);
        Step(1, c.frameTime);
        ++frames;
        real += std::max(c.frameTime, 0.0f);
        scaled += c.delta;
        unscaled += c.unscaled;
        EXPECT_NEAR(engine::Time::deltaTime(), c.delta, 1e-6) << c.frameTime << " x " << c.scale;
        EXPECT_NEAR(engine::Time::unscaledDeltaTime(), c.unscaled, 1e-6);
        EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble(), real, 1e-5);
        EXPECT_NEAR(engine::Time::realDeltaTime(), std::max(c.frameTime, 0.0f), 1e-6) << "never clamped";
        EXPECT_NEAR(engine::Time::timeAsDouble(), scaled, 1e-5);
        EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), unscaled, 1e-5);
        EXPECT_EQ(engine::Time::frameCount(), frames);
    }
    engine::Time::SetTimeScale(-3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    engine::Time::SetTargetFrameRate(60);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(FrameOrder, RunFramesStopsOnceQuitIsAsked) {
    struct Quitter : engine::Component {
        int updates = 0;
        void Update() override {
            if (++updates == 3) {
                gameObject().app().Quit();
            }
        }
    };
    auto& quitter = MakeWith<Quitter>("q");
    Step(10);
    EXPECT_EQ(quitter.updates, 3);
}

TEST(AppContext, EachAppIsItsOwnWorldAndTheNewestIsCurrent) {
    engine::ScopedLogCapture log;
    engine::App first;
    engine::GameObject::Create("in-first");
    {
        engine::App second;
        EXPECT_EQ(engine::App::Current(), &second);
        EXPECT_EQ(engine::GameObject::Find("in-first"), nullptr);
        first.Frame(0.1f);
        EXPECT_EQ(engine::App::Current(), &second) << "a frame of another app leaves the current one";
        EXPECT_EQ(engine::Time::frameCount(), 0);
    }
    EXPECT_EQ(engine::App::Current(), &first);
    EXPECT_NE(engine::GameObject::Find("in-first"), nullptr);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

} // namespace
