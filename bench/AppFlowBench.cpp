#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/Content.h"
#include "game/framework/KXTime.h"
#include "game/framework/QBootupFlowManager.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/framework/QGameplayInit.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

// Long frames, so the fixed waits the durations cannot remove (the movie player's own delays, the loading
// text) pass in few frames: what is measured is the engine's work.
constexpr float kLongFrame = 1.0f / 3.0f;

bool InScene(const char* name) {
    return engine::SceneManager::GetActiveScene().name() == name;
}

// From the agreement gate (accepted before) to the first frame of "Title", with the boot video and the
// splash fades and holds at 0 s. Registering the content comes before and is measured on its own below.
void BM_BootToFirstTitleFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::ScopedMemoryStore store;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::SaveLoadManager::ResetForTesting();
        game::PlayerManager::SetInstance(nullptr);
        game::QEmptySceneGarbageCollector::loading = false;
        game::KXTime::RemoveAll();
        engine::Store::Current().DeleteAll();
        game::SaveLoadManager::Load();
        game::SaveLoadManager::Save(true);
        engine::Store::Current().SetInt("SEEN_GDPR", 1);
        auto app = std::make_unique<engine::App>();
        engine::PlatformServices::SetMovies(std::make_unique<engine::TitleCardPlayback>(0.0f));
        game::content::RegisterContent();
        state.ResumeTiming();

        app->LoadSceneNow("GDPR");
        frames = 0;
        while (!InScene("Title") && frames < 200) {
            if (auto* flow = engine::GameObject::FindObjectOfType<game::QBootupFlowManager>()) {
                flow->fadeBetweenSplashesTime = 0;
                flow->splashHangTime = 0;
            }
            app->Frame(kLongFrame);
            ++frames;
        }
        if (!InScene("Title")) {
            state.SkipWithError("the boot did not reach the title");
            break;
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    engine::PlatformServices::Reset();
}
BENCHMARK(BM_BootToFirstTitleFrame)->Unit(benchmark::kMillisecond);

// What a launch does before the first scene: every template, record, sound and scene of the game.
void BM_RegisterContent(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    for (auto _ : state) {
        engine::App app;
        game::content::RegisterContent();
    }
}
BENCHMARK(BM_RegisterContent)->Unit(benchmark::kMillisecond);

// One frame of an idle "Gameplay" scene in a world of the largest size, the player standing still.
void BM_IdleGameplayFrameLargestWorld(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::ScopedMemoryStore store;
    game::SaveLoadManager::ResetForTesting();
    game::PlayerManager::SetInstance(nullptr);
    game::KXTime::RemoveAll();
    game::SaveLoadManager::Load();
    game::PlayerManager::Instance().HasFinishedTutorial = true;
    game::PlayerManager::World = 5; // every world from the fifth on has the largest size
    game::QGameplayInit::PersistRunData = true;
    {
        engine::App app;
        game::content::RegisterContent();
        app.LoadSceneNow("Gameplay");
        for (int i = 0; i < 120; ++i) {
            app.Frame(1.0f / 60.0f); // past the fade-in and the start of the run
        }
        for (auto _ : state) {
            app.Frame(1.0f / 60.0f);
        }
        state.counters["objects"] = static_cast<double>(app.objectCount());
    }
    game::PlayerManager::World = 0;
    game::QGameplayInit::PersistRunData = false;
}
BENCHMARK(BM_IdleGameplayFrameLargestWorld)->Unit(benchmark::kMicrosecond);

} // namespace
