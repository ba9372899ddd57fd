#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace game {
class QDebugOverlay;
class QGameManager;
} // namespace game

namespace game::content {

// What the steps of the gameplay scene hand to each other while the scene is built.
struct GameplaySceneParts {
    engine::Scene& scene;
    // Host of the scene's own managers (never tagged "GameManager", which survives every load).
    engine::GameObject* managers = nullptr;
    QGameManager* gameManager = nullptr;
    // The development panel, closed; the pause screen's debug button opens it.
    QDebugOverlay* debugOverlay = nullptr;
    // What follows the player; the camera itself is its child.
    engine::GameObject* cameraRig = nullptr;
};

// The steps of the gameplay scene, in the order they run; each lives in a file named after it.
void AddGameManager(GameplaySceneParts& parts);
void AddWorldView(GameplaySceneParts& parts);
void AddHazards(GameplaySceneParts& parts);
void AddPlayer(GameplaySceneParts& parts);
void AddEffects(GameplaySceneParts& parts);
void AddCreatures(GameplaySceneParts& parts);
void AddInterface(GameplaySceneParts& parts);

} // namespace game::content
