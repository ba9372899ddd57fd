#include "engine/core/App.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// Apps alive, oldest first; the current one is usually the newest.
std::vector<App*>& LiveApps() {
    static std::vector<App*> apps;
    return apps;
}
App* current = nullptr;

// Makes an app current for the length of a call into it, so static engine calls reach it.
class CurrentScope {
public:
    explicit CurrentScope(App& app) : previous_(current) { current = &app; }
    ~CurrentScope() { current = previous_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    App* previous_;
};

} // namespace

namespace detail {

Engine::Engine(App& owner)
    : app(owner), random(std::make_unique<SeededRandomSource>(Random::LaunchSeed())), world(owner, *this),
      routines(time), scenes(*this) {}

void Engine::RunHooks(FrameStep step) {
    auto& list = hooks[static_cast<std::size_t>(step)];
    // A deque keeps references stable while a hook adds hooks.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i].removed) {
            continue;
        }
        try {
            list[i].run();
        } catch (const std::exception& e) {
            Log::Error(Format("Exception in a frame step hook: {0}", e.what()));
        } catch (...) {
            Log::Error("Exception in a frame step hook: unknown exception");
        }
    }
}

Engine& EngineOf(App& app) {
    return *app.engine_;
}

Engine* CurrentEngineOrNull() {
    App* app = App::Current();
    return app != nullptr ? &EngineOf(*app) : nullptr;
}

Engine& CurrentEngine() {
    Engine* engine = CurrentEngineOrNull();
    if (engine == nullptr) {
        throw std::logic_error("No engine app exists");
    }
    return *engine;
}

} // namespace detail

App::App() : engine_(std::make_unique<detail::Engine>(*this)) {
    LiveApps().push_back(this);
    current = this;
}

App::~App() {
    Shutdown();
    // Systems go after every object, newest first.
    auto& systems = engine_->systems;
    while (!systems.empty()) {
        auto system = std::move(systems.back().second);
        systems.pop_back();
        system.reset();
    }
    // Whatever was made after the shutdown began (in destroy hooks, by a system going) still gets its
    // hooks and its routines stopped, before the engine's memory goes.
    {
        CurrentScope scope(*this);
        engine_->world.DestroyScene(nullptr);
        engine_->routines.StopEverything();
    }
    std::erase(LiveApps(), this);
    if (current == this) {
        current = LiveApps().empty() ? nullptr : LiveApps().back();
    }
}

App* App::Current() {
    return current;
}

void App::MakeCurrent() {
    current = this;
}

std::size_t App::objectCount() const {
    return engine_->world.objectCount();
}

bool App::inFrame() const {
    return engine_->inFrame;
}

void App::Frame(float frameTime) {
    detail::Engine& e = *engine_;
    if (e.inFrame || e.shutDown) {
        return;
    }
    CurrentScope scope(*this);
    e.inFrame = true;
    e.routines.SetInFrame(true);

    e.time.Advance(frameTime);    // 1
    e.RunHooks(FrameStep::Input); // 2
    e.world.RunPendingStarts();   // 3
    e.routines.DrainReady();
    constexpr double kStep = static_cast<double>(Time::kFixedDeltaTime); // 4
    while (e.time.fixedTime + kStep <= e.time.time + 1e-7) {
        e.time.fixedTime += kStep;
        e.time.inFixedStep = true;
        e.world.RunFixedUpdates();
        e.RunHooks(FrameStep::FixedStep);
        e.time.inFixedStep = false;
    }
    e.world.RunUpdates(); // 5
    e.routines.DrainReady();
    e.routines.StepFrame(true);     // 6
    e.RunHooks(FrameStep::Animate); // 7
    e.world.RunLateUpdates();       // 8
    e.routines.DrainReady();
    e.RunHooks(FrameStep::Draw);  // 9
    e.routines.StepEndOfFrame();  // 10
    e.world.RunPendingDestroys(); // 11
    e.scenes.ProcessPending();
    e.routines.DrainReady();

    e.routines.SetInFrame(false);
    e.inFrame = false;
    e.world.Compact();
    e.routines.Compact();
    for (auto& list : e.hooks) {
        std::erase_if(list, [](const detail::StepHook& hook) { return hook.removed; });
    }
}

void App::RunFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !engine_->quitRequested; ++i) {
        Frame(frameTime);
    }
}

bool App::LoadSceneNow(std::string_view name) {
    detail::Engine& e = *engine_;
    CurrentScope scope(*this);
    if (e.inFrame) {
        Log::Warning("A scene can't be loaded at once inside a frame; it loads at the end of the frame");
        if (!e.scenes.Exists(name)) {
            e.scenes.Request(name);
            return false;
        }
        e.scenes.Request(name);
        return true;
    }
    return e.scenes.LoadNow(name);
}

void App::RunPendingDestroys() {
    CurrentScope scope(*this);
    engine_->world.RunPendingDestroys();
    engine_->routines.DrainReady();
    if (!engine_->inFrame) {
        engine_->world.Compact();
        engine_->routines.Compact();
    }
}

void App::NotifyApplicationPause(bool paused) {
    CurrentScope scope(*this);
    engine_->world.NotifyPause(paused);
    Paused.Raise(paused);
}

void App::Quit() {
    engine_->quitRequested = true;
}

bool App::quitRequested() const {
    return engine_->quitRequested;
}

void App::Shutdown() {
    detail::Engine& e = *engine_;
    if (e.shutDown) {
        return;
    }
    CurrentScope scope(*this);
    e.shutDown = true; // frames stop from here on
    Quitting.Raise();
    e.world.RunPendingDestroys();
    e.world.DestroyScene(nullptr);
    e.routines.StopEverything();
    // Destroy hooks of the last pass may have made objects or started routines.
    e.world.DestroyScene(nullptr);
    e.routines.StopEverything();
    e.world.Compact();
    e.routines.Compact();
}

int App::AddStepHook(FrameStep step, std::function<void()> hook) {
    const int id = engine_->nextHookId++;
    engine_->hooks[static_cast<std::size_t>(step)].push_back({id, std::move(hook)});
    return id;
}

void App::RemoveStepHook(int id) {
    for (auto& list : engine_->hooks) {
        for (auto& hook : list) {
            if (hook.id == id) {
                hook.removed = true;
            }
        }
    }
}

void* App::FindSystem(std::type_index type) const {
    for (const auto& [key, system] : engine_->systems) {
        if (key == type) {
            return system.get();
        }
    }
    return nullptr;
}

void App::AddSystem(std::type_index type, std::shared_ptr<void> system) {
    engine_->systems.emplace_back(type, std::move(system));
}

} // namespace engine
