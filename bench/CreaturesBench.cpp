#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A hundred toads idling, walking, turning and hopping on a flat floor, the player above them out of their
// alert range; one frame per iteration, 600 in all. The game has two: this bounds the loop machinery.
void HundredGroundEnemies(benchmark::State& state) {
    constexpr int kWidth = 41;
    engine::ScopedLogCapture quiet;
    engine::App app;
    game::ScopedSharedRandom random(game::SeededRandom(7));
    game::PlayerManager::World = 1; // no spawns of the manager's own
    engine::GameObject::Create("Runner").AddComponent<game::QRoutine>();
    game::BlockGrid grid(kWidth, 30);
    for (int x = 0; x < kWidth; ++x) {
        grid.At(x, 0).SetSolidLayers(1);
        grid.At(x, 10).SetSolidLayers(1);
    }
    game::World world(nullptr, game::Map(std::move(grid), 20, 10), {});
    auto& player = engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
    player.SetEnabled(false);
    player.CurrentBlock = world.GetBlock(20, 10);
    auto& manager = engine::GameObject::Create("Enemies").AddComponent<game::QEnemyManager>();
    manager.groundEnemyTemplate = game::content::GroundEnemyTemplate();
    for (int i = 0; i < 100; ++i) {
        manager.SpawnEnemyAt(i % kWidth, 0);
    }
    app.Frame(kFrame);
    for (auto _ : state) {
        app.Frame(kFrame);
    }
    state.counters["enemies"] = static_cast<double>(manager.GroundEnemies().size());
}
BENCHMARK(HundredGroundEnemies)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
