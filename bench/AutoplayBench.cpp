#include "apps/headless/Autoplay.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The autoplay's frame on the largest world, its boot left out: 3,600 frames per iteration, reported as
// the mean time of one frame.
void BM_AutoplayFrameWorldFive(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    constexpr int kFrames = 3600;
    std::uint32_t seed = 1;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless::AutoplayOptions options;
        options.seed = seed++;
        options.world = 5;
        options.frames = kFrames;
        auto run = std::make_unique<headless::Autoplay>(options, std::vector<headless::ScriptedTouch>{});
        if (!run->Boot()) {
            state.SkipWithError("the gameplay scene could not start");
            return;
        }
        state.ResumeTiming();
        while (!run->Finished()) {
            run->Step();
        }
        state.PauseTiming();
        frames += run->Result().frames;
        run.reset();
        state.ResumeTiming();
    }
    // Frames per second of time; its inverse is the mean frame time.
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_AutoplayFrameWorldFive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
