#include "game/framework/QRoutine.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/framework/KXTime.h"

namespace game {

engine::Ref<QRoutine> QRoutine::Instance;

void QRoutine::Awake() {
    if (!Instance) {
        Instance = this;
    }
}

void QRoutine::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

engine::RoutineHandle QRoutine::WaitAndPerform(std::function<void()> action, float delay) {
    return Start(PerformAfterGameTime(std::move(action), delay), "WaitAndPerform");
}

engine::RoutineHandle QRoutine::WaitAndPerformRealtime(std::function<void()> action, float delay) {
    return Start(PerformAfterRealtime(std::move(action), delay), "WaitAndPerformRealtime");
}

engine::RoutineHandle QRoutine::Start(engine::Routine routine, const char* operation) {
    QRoutine* runner = Instance.Get();
    if (runner == nullptr) {
        engine::Log::Error(
            engine::Format("{0} needs a QRoutine runner in the scene; the action is dropped", operation));
        return {};
    }
    return runner->StartRoutine(std::move(routine));
}

engine::Routine QRoutine::PerformAfterGameTime(std::function<void()> action, float delay) {
    if (delay < 0.0f) {
        co_await engine::NextFrame{};
    } else {
        co_await KXTime::WaitForSeconds(delay);
    }
    if (action) {
        action();
    }
}

engine::Routine QRoutine::PerformAfterRealtime(std::function<void()> action, float delay) {
    if (delay < 0.0f) {
        co_await engine::NextFrame{};
    } else {
        co_await engine::RealSeconds(delay);
    }
    if (action) {
        action();
    }
}

} // namespace game
