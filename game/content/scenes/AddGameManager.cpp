#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/DebugOverlayLayout.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/RunLayouts.h"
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

constexpr int AdCoverOrder = 500;

engine::GameObject& MakeAdCover() {
    engine::GameObject& canvas = MakeScreenCanvas("Ad Cover Canvas", AdCoverOrder);
    MakeFullScreenImage("Black Overlay For Ads", canvas.transform(), engine::Color::Black());
    canvas.SetActive(false);
    return canvas;
}

// A pale ring drawn in the aura's own space, so it follows the player it is parented to.
void AddAuraRing(engine::GameObject& radius) {
    auto& ring = radius.AddComponent<engine::LineRenderer>();
    ring.SetUseWorldSpace(false);
    ring.SetLoop(false);
    ring.SetSortingLayerName("Effects");
    ring.SetStartColor({0.85f, 1.0f, 0.9f, 0.8f});
    ring.SetEndColor({0.85f, 1.0f, 0.9f, 0.8f});
}

QGrowingCircleEffect& MakeRadius() {
    engine::GameObject& radius = engine::GameObject::Create("Aura Radius");
    // Off before the aura joins, so its growth starts only when the run shows it.
    radius.SetActive(false);
    AddAuraRing(radius);
    return radius.AddComponent<QGrowingCircleEffect>();
}

} // namespace

void AddGameManager(GameplaySceneParts& parts) {
    engine::GameObject& managers = engine::GameObject::Create("Gameplay Managers");
    // First, so the run is prepared before anything else of the scene wakes.
    managers.AddComponent<QGameplayInit>();
    managers.AddComponent<QRoutine>();
    managers.AddComponent<QDebugManager>();
    QGameManager& game = managers.AddComponent<QGameManager>();
    // The portal manager comes with the interface camera, which the lava's countdown is drawn by.
    game.portalManager = &MakePortalManager();
    game.LavaObject = &MakeLava();
    game.BlackOverlayForAds = &MakeAdCover();
    game.circle = &MakeRadius();
    engine::GameObject& listeners = engine::GameObject::Create("Pause Listeners");
    listeners.AddComponent<QAppEventListener>();
    listeners.AddComponent<QPauseListener>();
    parts.managers = &managers;
    parts.gameManager = &game;
    parts.debugOverlay = &MakeDebugOverlay();
}

} // namespace game::content
