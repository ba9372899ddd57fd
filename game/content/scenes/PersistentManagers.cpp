/*
 * Makes one object whose maker component is given the name "Data Loader" for a persistent object.
 */
#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QPersistentObject.h"

namespace game::content {

void AddPersistentManagers() {
    engine::GameObject::Create("Data Loader Maker").AddComponent<QPersistentObjectMaker>("Data Loader");
}

} // namespace game::content
