#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/feedback/EffectTemplates.h"
#include "game/content/feedback/GameSounds.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/QRoutine.h"
#include "game/runtime/EnvironmentManager.h"

#include <benchmark/benchmark.h>

namespace {

// Every clip of the game made from scratch, as content registration does at start.
void BM_SynthesiseEveryClip(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    for (auto _ : state) {
        game::content::RegisterGameSounds();
    }
    state.SetLabel("target 100 ms");
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

// The gameplay scene's effects: every pool at its prefill, twelve looped effects held and eight one-shot
// bursts kept playing (each replaced as soon as it has returned itself).
struct EffectsScene {
    EffectsScene() {
        game::EnvironmentManager::Environment = game::Environment::Forest;
        game::content::RegisterEffectContent();
        engine::GameObject::Create("Routines").AddComponent<game::QRoutine>();
        pool = &engine::GameObject::Create("Effects").AddComponent<game::QEffectsPool>();
        game::content::AssignEffectTemplates(*pool);
        app.Frame(1.0f / 60.0f);
        const game::QEffectsPool::PoolRef* looped[] = {&pool->SlideDustPool, &pool->MantisLoopPool,
                                                        &pool->ZapkinLoopPool, &pool->ZapkinDisablePool};
        for (int i = 0; i < 12; ++i) {
            game::QEffectsPool::CreateSkeletonEffect(*looped[i % 4], {0, 192.0f * static_cast<float>(i), 0}, false, true);
        }
    }

    void KeepBurstsPlaying() {
        const auto& breaks = pool->BlockBreakPool();
        const auto& crystals = pool->CrystalBreakPool();
        while (breaks->Count() > 1) {
            game::QEffectsPool::CreateBlockBreakFX({0, 0, 0}, breaks->Count() % 2 == 0);
        }
        while (crystals->Count() > 1) {
            game::QEffectsPool::CreateCrystalBreakFX({192, 0, 0});
        }
    }

    engine::ScopedLogCapture quiet;
    engine::App app;
    game::QEffectsPool* pool = nullptr;
};

void BM_EffectsFrameWithTwentyPlaying(benchmark::State& state) {
    EffectsScene scene;
    for (auto _ : state) {
        scene.KeepBurstsPlaying();
        scene.app.Frame(1.0f / 60.0f);
    }
    state.SetLabel("target 50 us");
}
BENCHMARK(BM_EffectsFrameWithTwentyPlaying)->Unit(benchmark::kMicrosecond);

} // namespace
