#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

class App;

namespace detail {
class Engine;
// The engine's own parts reach an app's internals through this; nothing outside engine/ calls it.
Engine& EngineOf(App& app);
} // namespace detail

// Where the other engine parts plug into a frame. Hooks of one step run in the order they were added.
enum class FrameStep {
    Input,     // step 2: this frame's touches and keys are put in place
    FixedStep, // step 4: once per physics step, after the components' FixedUpdate
    Animate,   // step 7: tweens and skeleton tracks advance
    Draw,      // step 9: the draw list is taken
};

// One running game: its objects and scenes, clocks, routines, random source, resources and per-app
// systems. The front end (or a test) drives it one frame at a time. The app made last is the current one,
// which the static engine calls (Time, SceneManager, GameObject::Create, ...) use.
//
// One frame: 1 time advances; 2 input; 3 pending Starts; 4 fixed physics steps (FixedUpdate, then the
// FixedStep hooks); 5 Update in creation order; 6 routines resume; 7 Animate hooks; 8 LateUpdate;
// 9 Draw hooks; 10 end-of-frame waits resume; 11 deferred destroys run, then a requested scene load.
class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The current app, or null.
    static App* Current();
    void MakeCurrent();

    // Runs one frame of the given real frame time (seconds).
    void Frame(float frameTime);
    // The headless runner: steps frames of a fixed frame time. Stops early once Quit was asked for.
    void RunFrames(int frames, float frameTime);
    bool inFrame() const;

    // Loads a scene at once; for start-up, tools and tests, outside a frame. Inside a frame it falls back
    // to SceneManager::LoadScene. False (with an error) for an unknown name.
    bool LoadSceneNow(std::string_view name);
    // Runs the deferred destroys now (outside a frame), as the end of a frame would.
    void RunPendingDestroys();

    // The platform's pause notice: OnApplicationPause(paused) on every active and enabled component, then
    // the Paused event.
    void NotifyApplicationPause(bool paused);
    Event<bool> Paused;

    // Asks the front end to stop after this frame.
    void Quit();
    bool quitRequested() const;
    // Raises Quitting once, then destroys every object (OnDisable/OnDestroy run). The destructor calls it.
    void Shutdown();
    Event<> Quitting;

    // Adds a hook to a frame step; returns an id for RemoveStepHook.
    int AddStepHook(FrameStep step, std::function<void()> hook);
    void RemoveStepHook(int id);

    // A per-app system (physics world, input state, tween runner, ...), made on first use with T(App&) or
    // T(). Systems go after every object, in the reverse order of their making.
    template <class T> T& GetSystem() {
        if (void* found = FindSystem(typeid(T))) {
            return *static_cast<T*>(found);
        }
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, App&>) {
            made = std::make_shared<T>(*this);
        } else {
            made = std::make_shared<T>();
        }
        T& result = *made;
        AddSystem(typeid(T), std::shared_ptr<void>(std::move(made)));
        return result;
    }
    template <class T> T* FindSystem() { return static_cast<T*>(FindSystem(typeid(T))); }

    // How many objects are alive (the headless runner and the benchmarks report it).
    std::size_t objectCount() const;

private:
    friend detail::Engine& detail::EngineOf(App& app);

    void* FindSystem(std::type_index type) const;
    void AddSystem(std::type_index type, std::shared_ptr<void> system);

    std::unique_ptr<detail::Engine> engine_;
};

} // namespace engine
