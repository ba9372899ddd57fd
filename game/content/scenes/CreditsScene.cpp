#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildCreditsScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("Credits");
}

} // namespace game::content
