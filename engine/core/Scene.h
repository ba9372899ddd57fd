#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace detail {
class SceneSystem;
class World;
} // namespace detail

// A loaded (or once loaded) scene. The kept-alive objects live in a scene of their own, "DontDestroyOnLoad".
class Scene {
public:
    Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Its root objects in creation order.
    std::vector<GameObject*> GetRootObjects() const;
    int rootCount() const;

private:
    friend class detail::SceneSystem;
    friend class detail::World;

    int handle_;
    std::string name_;
    bool loaded_ = true;
};

// Places the objects and components of a scene; runs inside the load, before any Awake of the scene.
using SceneBuilder = std::function<void(Scene&)>;

// The progress of a LoadSceneAsync: done on a later frame, once the new scene is in place. A routine may
// await it directly. A load replaced by a later request never reads done: it reads replaced once the load
// that took its place is over, which also ends a wait on it.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    bool replaced() const { return replaced_; }
    float progress() const { return progress_; }
    bool keepWaiting() const { return !done_ && !replaced_; }

private:
    friend class detail::SceneSystem;
    bool done_ = false;
    bool replaced_ = false;
    float progress_ = 0;
};

} // namespace engine
