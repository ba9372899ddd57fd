#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/WorldContent.h"
#include "game/framework/DesignValues.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The largest world's home map, every cell solid with a topper, every third a three-layer crystal block and
// ten turret cells around the centre, so a window is as full as the view can make it.
struct FullWindow {
    static constexpr int kCenterX = 150;
    static constexpr int kCenterY = 50;

    FullWindow() {
        game::PlayerManager::World = 5;
        game::EnvironmentManager::Environment = game::Environment::Forest;
        game::content::RegisterWorldContent();
        view = &engine::GameObject::Create("World View").AddComponent<game::QWorldManager>();
        game::content::ConfigureWorldView(*view);
        view->LoadPoolsForEnvironment();
        game::BlockGrid grid(game::DesignValues::MaxWorldWidth, game::DesignValues::MaxWorldHeight);
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                game::BlockData& cell = grid.At(x, y);
                cell.SetSolidLayers((x + y) % 3 == 0 ? 3 : 1);
                cell.SetTop(true);
            }
        }
        for (int k = 0; k < 10; ++k) {
            grid.At(kCenterX - 5 + k, kCenterY + (k % 2 == 0 ? 3 : -3)).SetType(game::BlockType::FourWayTurret);
        }
        world = std::make_unique<game::World>(view, game::Map(std::move(grid), kCenterX, kCenterY),
                                              std::vector<game::Map>{});
        app.Frame(1.0f / 60.0f);
    }
    ~FullWindow() {
        world.reset();
        game::PlayerManager::World = 0;
    }

    engine::ScopedLogCapture quiet;
    engine::App app;
    game::QWorldManager* view = nullptr;
    std::unique_ptr<game::World> world;
};

// One step sideways and back: each iteration moves the window twice.
void BM_StepMovesTheWindow(benchmark::State& state) {
    FullWindow scene;
    bool right = false;
    for (auto _ : state) {
        right = !right;
        scene.view->BuildBlocks(FullWindow::kCenterX + (right ? 1 : 0), FullWindow::kCenterY, false);
        // Steps come frames apart, and the engine settles its lists once a frame.
        state.PauseTiming();
        scene.app.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepMovesTheWindow)->Unit(benchmark::kMicrosecond);

// A window built for the first time over an empty view (the emptying is not timed).
void BM_FirstTimeWindow(benchmark::State& state) {
    FullWindow scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.view->DestroyAllBlocks();
        scene.app.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        scene.view->BuildBlocks(FullWindow::kCenterX, FullWindow::kCenterY, true);
    }
}
BENCHMARK(BM_FirstTimeWindow)->Unit(benchmark::kMicrosecond);

// An engine frame with the full window standing (no draw list is made).
void BM_FrameWithAFullWindow(benchmark::State& state) {
    FullWindow scene;
    for (auto _ : state) {
        scene.app.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithAFullWindow)->Unit(benchmark::kMicrosecond);

// A change of map: the grid-wide release, the environment's pools dropped and loaded again, a first window.
void BM_MapChange(benchmark::State& state) {
    FullWindow scene;
    for (auto _ : state) {
        scene.view->DestroyAllBlocks();
        scene.view->ClearCurrentEnvironment();
        scene.view->LoadPoolsForEnvironment();
        scene.view->BuildBlocks(FullWindow::kCenterX, FullWindow::kCenterY, true);
        state.PauseTiming();
        scene.app.Frame(1.0f / 60.0f); // the dropped pools' objects go at the end of a frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapChange)->Unit(benchmark::kMicrosecond);

} // namespace
