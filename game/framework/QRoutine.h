#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace game {

// The scene's runner of delayed actions. Others also start long routines on it, so that they outlive the
// object that asked for them.
class QRoutine : public engine::Component {
public:
    // The runner: the first QRoutine created while none is set; cleared when it is destroyed.
    static engine::Ref<QRoutine> Instance;

    // Calls action after delay seconds of game time (standing still while paused); a negative delay means
    // the next frame, pause or not. With no runner it logs an error and returns an empty handle.
    static engine::RoutineHandle WaitAndPerform(std::function<void()> action, float delay);
    // The same in real time, which runs on during pauses.
    static engine::RoutineHandle WaitAndPerformRealtime(std::function<void()> action, float delay);

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::RoutineHandle Start(engine::Routine routine, const char* operation);
    static engine::Routine PerformAfterGameTime(std::function<void()> action, float delay);
    static engine::Routine PerformAfterRealtime(std::function<void()> action, float delay);
};

} // namespace game
