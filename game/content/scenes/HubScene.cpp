#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildHubScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("Hub");
}

} // namespace game::content
