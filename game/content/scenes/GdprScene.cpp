#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildGdprScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("GDPR");
}

} // namespace game::content
