/*
 * Ties each scene name to the function that builds it, so the engine can find a builder by name;
 * code that loads a scene has to use exactly these strings.
 */
#include "engine/core/SceneManager.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void RegisterScenes() {
    engine::SceneManager::Register("GDPR", BuildGdprScene);
    engine::SceneManager::Register("Splash", BuildSplashScene);
    engine::SceneManager::Register("Title", BuildTitleScene);
    engine::SceneManager::Register("Hub", BuildHubScene);
    engine::SceneManager::Register("Gameplay", BuildGameplayScene);
    engine::SceneManager::Register("Credits", BuildCreditsScene);
    engine::SceneManager::Register("empty-clean-up", BuildCleanUpScene);
}

} // namespace game::content
