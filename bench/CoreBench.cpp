#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

namespace {

struct Mover : engine::Component {
    float x = 0;
    void Update() override { x += 0.5f; }
};

struct Sleeper : engine::Component {
    engine::Routine Doze() {
        while (true) {
            co_await engine::Seconds(1e6f);
        }
    }
    engine::Routine Tick() {
        while (true) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
    int ticks = 0;
};

// One frame with 2,000 updating components and 500 routines waiting on a timed wait.
void BM_FrameWithUpdatesAndWaitingRoutines(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject::Create("mover").AddComponent<Mover>();
    }
    auto& sleepers = engine::GameObject::Create("sleepers");
    for (int i = 0; i < 500; ++i) {
        auto& sleeper = sleepers.AddComponent<Sleeper>();
        sleeper.StartRoutine(state.range(0) == 0 ? sleeper.Doze() : sleeper.Tick());
    }
    app.Frame(1.0f / 60.0f); // starts everything
    for (auto _ : state) {
        app.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithUpdatesAndWaitingRoutines)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("resumeEveryFrame")
    ->Unit(benchmark::kMicrosecond);

struct Part : engine::Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++awakes; }
    void Update() override { ++awakes; }
};
struct Part2 : Part {};
struct Part3 : Part {};
struct Part4 : Part {};
struct Part5 : Part {};

// Instantiate and destroy (at the end of a frame) of a template with five components.
void BM_InstantiateAndDestroyFiveComponentTemplate(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    const engine::Template tmpl("Effect", [](engine::GameObject& root) {
        root.AddComponent<Part>();
        root.AddComponent<Part2>();
        root.AddComponent<Part3>();
        root.AddComponent<Part4>();
        root.AddComponent<Part5>();
    });
    for (auto _ : state) {
        engine::GameObject& copy = engine::Instantiate(tmpl);
        engine::Destroy(copy);
        app.RunPendingDestroys();
    }
}
BENCHMARK(BM_InstantiateAndDestroyFiveComponentTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
