#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CreatureContent.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QGrowingCircleEffect.h"
#include "game/creatures/QTrain.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

#include <benchmark/benchmark.h>
#include <chrono>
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

// One frame of the creatures of a busy run: two ground enemies, a wild critter, three followers replaying the
// player's steps, three full trains streaming past and the aura of both critters at full size. Each
// iteration restarts the growth and a replay untimed and times the frame that completes the growth, where
// the scan covers the whole 11 x 11 square and the ring is drawn at radius 5.
void CreaturesFrame(benchmark::State& state) {
    constexpr int kWidth = 41;
    constexpr int kHeight = 60;
    engine::ScopedLogCapture quiet;
    engine::App app;
    game::ScopedSharedRandom random(game::SeededRandom(7));
    game::PlayerManager::World = 1;
    game::PlayerManager& profile = game::PlayerManager::Instance();
    const auto keptCritters = profile.activeCritters;
    const bool keptTutorial = profile.HasFinishedTutorial;
    profile.HasFinishedTutorial = true;
    profile.activeCritters[0] = game::Critter::Mantis;
    profile.activeCritters[1] = game::Critter::Minotaur;
    engine::GameObject::Create("Runner").AddComponent<game::QRoutine>();
    game::BlockGrid grid(kWidth, kHeight);
    for (int x = 0; x < kWidth; ++x) {
        for (const int row : {4, 8, 9, 10}) {
            grid.At(x, row).SetSolidLayers(1);
        }
    }
    game::World world(nullptr, game::Map(std::move(grid), 20, 10), {});
    auto& player = engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
    player.SetEnabled(false);
    player.CurrentBlock = world.GetBlock(20, 10);
    player.transform().SetPosition(game::World::WorldPosition(20, 10));
    auto& manager = engine::GameObject::Create("Enemies").AddComponent<game::QEnemyManager>();
    manager.groundEnemyTemplate = game::content::GroundEnemyTemplate();
    manager.projectileEnemyTemplate = game::content::ProjectileEnemyTemplate();
    // Six rows down, out of their alert range and within the distance that keeps them.
    manager.SpawnEnemyAt(8, 4);
    manager.SpawnEnemyAt(32, 4);
    auto& critters = engine::GameObject::Create("Critters").AddComponent<game::QCritterManager>();
    critters.critterTemplates = game::content::CritterTemplates();
    critters.SpawnCritterAt(26, 4);
    const game::Critter followers[] = {game::Critter::Mantis, game::Critter::Minotaur, game::Critter::Blocky};
    for (int slot = 0; slot < 3; ++slot) {
        game::QCritterManager::SpawnCritterFollowerAt(19 - slot, 10, game::MoveDirection::Right, followers[slot], slot);
    }
    app.Frame(kFrame);
    for (const int row : {12, 17, 22}) {
        manager.spawnProjectileTrain(row, row == 17 ? game::MoveDirection::Left : game::MoveDirection::Right);
    }
    engine::GameObject& radius = engine::GameObject::Create("Aura Radius");
    radius.AddComponent<engine::LineRenderer>().SetUseWorldSpace(false);
    auto& aura = radius.AddComponent<game::QGrowingCircleEffect>();
    radius.transform().SetParent(&player.transform(), false);
    for (int i = 0; i < 10; ++i) {
        app.Frame(kFrame);
    }
    using Clock = std::chrono::steady_clock;
    int step = 0;
    int hops = 0;
    game::QCritter* first = critters.CritterFollowers().front().Get();
    for (auto _ : state) {
        const int from = first->X();
        // The followers hop back and forth between two cells behind the player.
        player.OnPlayerMoveStart.Raise(game::Vector2Int{(step++ % 2 == 0) ? 18 : 17, 10});
        player.OnPlayerActionEnd.Raise(game::MoveType::Jump);
        Clock::duration last{};
        for (int frame = 0; frame < 600 && !aura.Holding(); ++frame) {
            const auto start = Clock::now();
            app.Frame(kFrame);
            last = Clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(last).count());
        hops += first->X() != from ? 1 : 0;
    }
    int projectiles = 0;
    for (const auto& [row, train] : manager.activeTrains) {
        projectiles += train ? train->Count() : 0;
    }
    state.counters["projectiles"] = static_cast<double>(projectiles);
    state.counters["enemies"] = static_cast<double>(manager.GroundEnemies().size());
    state.counters["radius"] = static_cast<double>(aura.Radius());
    state.counters["followerHops"] = static_cast<double>(hops);
    state.counters["critters"] = static_cast<double>(critters.critters.size() + critters.CritterFollowers().size());
    profile.activeCritters = keptCritters;
    profile.HasFinishedTutorial = keptTutorial;
}
BENCHMARK(CreaturesFrame)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
