#include "engine/input/Input.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

InputSystem::InputSystem(App& app) : app_(app) {
    hook_ = app_.AddStepHook(FrameStep::Input, [this] { NextFrame(); });
}

InputSystem::~InputSystem() {
    app_.RemoveStepHook(hook_);
}

void InputSystem::NextFrame() {
    tracker_.NextFrame();
    backDown_ = backQueued_;
    backQueued_ = false;
}

void InputSystem::Reset() {
    tracker_.Clear();
    backQueued_ = false;
    backDown_ = false;
}

namespace {
InputSystem* Current() {
    App* app = App::Current();
    return app != nullptr ? &app->GetSystem<InputSystem>() : nullptr;
}

const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
} // namespace

int Input::touchCount() {
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& list = touches();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error(Format("Input.GetTouch({0}) with {1} touches this frame", index, list.size()));
        return {};
    }
    return list[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    const InputSystem* system = Current();
    return system != nullptr ? system->touches().touches() : NoTouches();
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* system = Current();
    return system != nullptr && key == KeyCode::Escape && system->backKeyDown();
}

TouchTracker& Input::Inject() {
    if (InputSystem* system = Current()) {
        return system->touches();
    }
    Log::Error("Input.Inject without an app; the events are dropped");
    static TouchTracker nowhere;
    nowhere.Clear();
    return nowhere;
}

void Input::PressBackKey() {
    if (InputSystem* system = Current()) {
        system->PressBackKey();
    }
}

void Input::Reset() {
    if (InputSystem* system = Current()) {
        system->Reset();
    }
}

} // namespace engine
