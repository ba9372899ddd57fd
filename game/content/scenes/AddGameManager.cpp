#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/DebugOverlayLayout.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/creatures/QGrowingCircleEffect.h"
#include "game/framework/QAppEventListener.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QGameplayInit.h"
#include "game/framework/QPauseListener.h"
#include "game/framework/QRoutine.h"
#include "game/runtime/QPortalManager.h"

namespace game::content {

namespace {

// The lava's body: a wide glowing slab whose top is the lava's top row.
constexpr float LavaWidth = 1800;
constexpr float LavaHeight = 2400;
constexpr int AdCoverOrder = 500;

engine::GameObject& MakeLava() {
    engine::GameObject& lava = engine::GameObject::Create("Lava");
    engine::GameObject& body = engine::GameObject::Create("Lava Body", &lava.transform());
    auto& mesh = body.AddComponent<engine::MeshRenderer>();
    // The origin sits at the slab's bottom, so its top is the origin plus the height.
    mesh.SetLocalBounds(engine::Bounds({0, LavaHeight / 2, 0}, {LavaWidth, LavaHeight, 0}));
    mesh.SetColor(engine::Color::FromBytes(255, 96, 32));
    mesh.SetSortingLayerName("Foreground");
    return lava;
}

engine::GameObject& MakeAdCover() {
    engine::GameObject& canvas = MakeScreenCanvas("Ad Cover Canvas", AdCoverOrder);
    MakeFullScreenImage("Black Overlay For Ads", canvas.transform(), engine::Color::Black());
    canvas.SetActive(false);
    return canvas;
}

QGrowingCircleEffect& MakeRadius() {
    engine::GameObject& radius = engine::GameObject::Create("Aura Radius");
    QGrowingCircleEffect& circle = radius.AddComponent<QGrowingCircleEffect>();
    radius.SetActive(false);
    return circle;
}

} // namespace

void AddGameManager(GameplaySceneParts& parts) {
    engine::GameObject& managers = engine::GameObject::Create("Gameplay Managers");
    // First, so the run is prepared before anything else of the scene wakes.
    managers.AddComponent<QGameplayInit>();
    managers.AddComponent<QRoutine>();
    managers.AddComponent<QDebugManager>();
    QGameManager& game = managers.AddComponent<QGameManager>();
    game.LavaObject = &MakeLava();
    game.BlackOverlayForAds = &MakeAdCover();
    game.portalManager = &engine::GameObject::Create("Portal Manager").AddComponent<QPortalManager>();
    game.circle = &MakeRadius();
    engine::GameObject& listeners = engine::GameObject::Create("Pause Listeners");
    listeners.AddComponent<QAppEventListener>();
    listeners.AddComponent<QPauseListener>();
    parts.managers = &managers;
    parts.gameManager = &game;
    parts.debugOverlay = &MakeDebugOverlay();
}

} // namespace game::content
