#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildTitleScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("Title");
}

} // namespace game::content
