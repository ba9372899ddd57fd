#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Scenes of the current app, by name. Names are matched without regard to case ("gameplay" finds
// "Gameplay"); the scene keeps the registered spelling.
class SceneManager {
public:
    static void Register(std::string name, SceneBuilder builder);
    static bool Exists(std::string_view name);

    // Replaces the active scene at the end of this frame: every object of the old scene is destroyed
    // (kept-alive objects stay, with their routines), the builder places the new scene, then every Awake and
    // OnEnable of it run; Starts follow at the next frame. An unknown name logs an error and changes nothing.
    static void LoadScene(std::string_view name);
    // The same, completing at the end of the next frame; the operation reads done from then on. An unknown
    // name logs an error and returns an operation that is already done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    // Moves the object's root into the kept-alive scene so that it survives scene loads.
    static void DontDestroyOnLoad(GameObject& object);
    // Moves the object's root into that scene (back from the kept-alive one, say), so it goes with it.
    static void MoveGameObjectToScene(GameObject& object, Scene& scene);

    // Raised after a load, once the new scene's Awake and OnEnable hooks have run.
    static Event<Scene&>& SceneLoaded();
};

} // namespace engine
