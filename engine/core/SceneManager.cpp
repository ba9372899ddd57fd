#include "engine/core/SceneManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

namespace engine {

void SceneManager::Register(std::string name, SceneBuilder builder) {
    detail::CurrentEngine().scenes.Register(std::move(name), std::move(builder));
}

bool SceneManager::Exists(std::string_view name) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    return engine != nullptr && engine->scenes.Exists(name);
}

void SceneManager::LoadScene(std::string_view name) {
    detail::CurrentEngine().scenes.Request(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return detail::CurrentEngine().scenes.RequestAsync(name);
}

Scene& SceneManager::GetActiveScene() {
    return detail::CurrentEngine().scenes.active();
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    detail::Engine& engine = detail::EngineOf(object.app());
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) {
        Log::Warning(Format("'{0}' is not a root object; its root '{1}' is kept alive instead", object.name(),
                            root.name()));
    }
    engine.world.MoveToScene(root, engine.scenes.keptAlive());
}

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    GameObject& root = object.transform().root().gameObject();
    detail::EngineOf(object.app()).world.MoveToScene(root, scene);
}

Event<Scene&>& SceneManager::SceneLoaded() {
    return detail::CurrentEngine().scenes.loaded();
}

} // namespace engine
