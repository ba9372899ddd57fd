#include "game/framework/EngineUtilities.h"

namespace game {

void EngineUtilities::SafeStopRoutine(const engine::Ref<engine::Component>& owner,
                                      engine::RoutineHandle& handle) {
    if (!handle.IsSet()) {
        return;
    }
    if (engine::Component* live = owner.Get()) {
        live->StopRoutine(handle);
    }
    handle.Reset();
}

} // namespace game
