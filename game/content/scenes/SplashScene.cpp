#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildSplashScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject::Create("Splash");
}

} // namespace game::content
