/*
 * Gives the clean-up scene one object, whose single added component is
 * QEmptySceneGarbageCollector.
 */
#include "engine/core/GameObject.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QEmptySceneGarbageCollector.h"

namespace game::content {

void BuildCleanUpScene(engine::Scene&) {
    engine::GameObject::Create("Garbage Collector").AddComponent<QEmptySceneGarbageCollector>();
}

} // namespace game::content
