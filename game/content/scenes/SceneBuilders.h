#pragma once

namespace engine {
class Scene;
}

namespace game::content {

// Every scene of the app, registered with the engine's scene manager by name.
void RegisterScenes();
// The templates of the persistent managers, under "Prefabs/".
void RegisterPrefabs();

void BuildGdprScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);
void BuildTitleScene(engine::Scene& scene);
void BuildHubScene(engine::Scene& scene);
void BuildGameplayScene(engine::Scene& scene);
void BuildCreditsScene(engine::Scene& scene);
void BuildCleanUpScene(engine::Scene& scene);

// Presses the agreement screen's accept button, as a player would; false when it is not showing.
bool PressAgreementAccept();

// Makers of the managers that every scene relies on; the first scene to run creates them.
void AddPersistentManagers();
// The ad provider and analytics of the first scene, kept across loads.
void AddPlatformServices();
// The agreements' viewer and the canvas that frames its web view.
void AddAgreementViewer();

} // namespace game::content
