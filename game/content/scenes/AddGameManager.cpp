#include "engine/core/GameObject.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"

namespace game::content {

void AddGameManager(GameplaySceneParts& parts) {
    engine::GameObject& managers = engine::GameObject::Create("Gameplay Managers");
    managers.AddComponent<QRoutine>();
    managers.AddComponent<QGameManager>();
    parts.managers = &managers;
}

} // namespace game::content
