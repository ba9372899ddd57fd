#include "engine/core/GameObject.h"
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
    game.portalManager = &MakePortalManager();
    game.circle = &MakeRadius();
    engine::GameObject& listeners = engine::GameObject::Create("Pause Listeners");
    listeners.AddComponent<QAppEventListener>();
    listeners.AddComponent<QPauseListener>();
    parts.managers = &managers;
    parts.gameManager = &game;
    parts.debugOverlay = &MakeDebugOverlay();
}

} // namespace game::content
