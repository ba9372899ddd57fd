/*
 * Creates the "World View" object, adds a QWorldManager to it and passes that component to
 * ConfigureWorldView for its setup.
 */
#include "game/content/scenes/WorldViewObjects.h"

#include "engine/core/GameObject.h"
#include "game/content/WorldContent.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/runtime/QWorldManager.h"

namespace game::content {

void AddWorldViewObjects(GameplaySceneParts&) {
    auto& view = engine::GameObject::Create("World View").AddComponent<QWorldManager>();
    ConfigureWorldView(view);
}

} // namespace game::content
