#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildCleanUpScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("empty-clean-up");
}

} // namespace game::content
