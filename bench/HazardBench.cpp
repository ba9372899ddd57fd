#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/HazardContent.h"
#include "game/content/WorldContent.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QMineBlockManager.h"
#include "game/runtime/QPhaseBlockManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A desert window around the player on a mine, with five four-way turrets, two spinners and six phase
// blocks in view. With hazards off every cell is a plain block, for the frame's cost without them.
struct BusyScene {
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 40;
    static constexpr int kPlayerX = 20;
    static constexpr int kPlayerY = 10;

    explicit BusyScene(bool hazards) {
        game::PlayerManager::World = 1;
        game::EnvironmentManager::Environment = game::Environment::Desert;
        game::content::RegisterWorldContent();
        view = &engine::GameObject::Create("World View").AddComponent<game::QWorldManager>();
        game::content::ConfigureWorldView(*view);
        view->LoadPoolsForEnvironment();
        game::BlockGrid grid(kWidth, kHeight);
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y <= kPlayerY; ++y) {
                grid.At(x, y).SetSolidLayers(1);
            }
        }
        if (hazards) {
            grid.At(kPlayerX, kPlayerY).SetType(game::BlockType::Mine);
            for (int k = 0; k < 5; ++k) {
                grid.At(14 + 3 * k, kPlayerY - 2).SetType(game::BlockType::FourWayTurret);
            }
            grid.At(15, kPlayerY - 4).SetType(game::BlockType::SpinnerTurret);
            grid.At(25, kPlayerY - 4).SetType(game::BlockType::SpinnerTurret);
            for (int k = 0; k < 6; ++k) {
                grid.At(15 + 2 * k, kPlayerY - 6).SetType(game::BlockType::Phase);
            }
        }
        world = std::make_unique<game::World>(view, game::Map(std::move(grid), kPlayerX, kPlayerY),
                                              std::vector<game::Map>{});
        auto& player = engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
        player.CurrentBlock = world->GetBlock(kPlayerX, kPlayerY);
        auto& managers = engine::GameObject::Create("Hazards");
        incoming = &managers.AddComponent<game::QIncomingBlockManager>();
        incoming->reticuleTemplate = game::content::IncomingMarkerTemplate();
        mines = &managers.AddComponent<game::QMineBlockManager>();
        managers.AddComponent<game::QPhaseBlockManager>();
        app.Frame(kFrame);
    }
    ~BusyScene() {
        world.reset();
        game::PlayerManager::World = 0;
    }

    // A mine volley of eight around the player's body and, timed to fly with it, a bridge of twelve.
    void LaunchEverything() {
        auto* mine = view->InspectBlock(kPlayerX, kPlayerY)->GetComponentInChildren<game::QMineBlock>();
        mines->TriggerMine(kPlayerX, kPlayerY, *mine);
        for (int frame = 0; frame < 106; ++frame) {
            app.Frame(kFrame);
        }
        for (int k = 0; k < 12; ++k) {
            game::BlockData record;
            record.SetSolidLayers(1);
            incoming->SetBlockInMotion({8 + k, kPlayerY + 8}, std::move(record), false, -1, nullptr);
        }
        // The helpers' short telegraph ends with the mine's: all twenty copies are in the air.
        for (int frame = 0; frame < 18; ++frame) {
            app.Frame(kFrame);
        }
    }

    engine::ScopedLogCapture quiet;
    engine::App app;
    game::QWorldManager* view = nullptr;
    game::QIncomingBlockManager* incoming = nullptr;
    game::QMineBlockManager* mines = nullptr;
    std::unique_ptr<game::World> world;
};

// The busiest frame: twenty blocks in flight over a window of turrets, spinners and phase blocks.
void BM_BusiestHazardFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            BusyScene scene(true);
            scene.LaunchEverything();
            state.ResumeTiming();
            scene.app.Frame(kFrame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusiestHazardFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);

// The same window of plain blocks, nothing in flight: what the frame costs without the hazards.
void BM_SameFrameWithoutHazards(benchmark::State& state) {
    BusyScene scene(false);
    for (auto _ : state) {
        scene.app.Frame(kFrame);
    }
}
BENCHMARK(BM_SameFrameWithoutHazards)->Unit(benchmark::kMicrosecond);

// One change of phase told to the six phase blocks in view.
void BM_PhaseChange(benchmark::State& state) {
    BusyScene scene(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::QPhaseBlockManager::setPhaseStates());
    }
}
BENCHMARK(BM_PhaseChange)->Unit(benchmark::kMicrosecond);

} // namespace
