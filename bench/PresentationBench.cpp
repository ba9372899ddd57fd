#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

namespace {

// A window of the world as a run shows it: 13 x 21 cells of 192 units.
constexpr int kColumns = 13;
constexpr int kRows = 21;

// One physics step over a window of coin and item triggers, 40 moving projectiles and the player.
void BM_PhysicsStepOverAWindowOfItems(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            auto& item = engine::GameObject::Create("coin");
            item.transform().SetPosition({192.0f * x, 192.0f * y, 0});
            auto& box = item.AddComponent<engine::BoxCollider2D>();
            box.SetSize({96, 96});
            box.SetIsTrigger(true);
        }
    }
    for (int i = 0; i < 40; ++i) {
        auto& shot = engine::GameObject::Create("projectile");
        shot.transform().SetPosition({48.0f * i, 96.0f * (i % kRows), 0});
        shot.AddComponent<engine::CircleCollider2D>().SetRadius(40);
        shot.AddComponent<engine::Rigidbody2D>().SetVelocity({(i % 2 == 0 ? 1.0f : -1.0f) * 400, 0});
    }
    auto& player = engine::GameObject::Create("player");
    player.AddComponent<engine::BoxCollider2D>().SetSize({150, 150});
    player.AddComponent<engine::Rigidbody2D>();
    app.Frame(engine::Time::kFixedDeltaTime);
    for (auto _ : state) {
        app.Frame(engine::Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStepOverAWindowOfItems)->Unit(benchmark::kMicrosecond);

// The sorted draw list of a camera over a window of blocks, toppers and items, two thirds of them in view.
void BM_DrawListOfAWindow(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    engine::SpriteCatalogue::Register("bench block", {{192, 192}, engine::Color::White()});
    const char* layers[] = {"Blocks", "Effects", "Foreground"};
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kRows; ++y) {
            for (int k = 0; k < 3; ++k) {
                auto& object = engine::GameObject::Create("cell");
                object.transform().SetPosition({192.0f * x, 192.0f * y, 0});
                auto& sprite = object.AddComponent<engine::SpriteRenderer>();
                sprite.SetSprite("bench block");
                sprite.SetSortingLayerName(layers[k]);
                sprite.SetSortingOrder(-y);
            }
        }
    }
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({1152, 1400, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& system = app.GetSystem<engine::RenderSystem>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.BuildDrawList(camera));
    }
}
BENCHMARK(BM_DrawListOfAWindow)->Unit(benchmark::kMicrosecond);

} // namespace
