#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The world-to-world transition.
class QPortalManager : public engine::Component {
public:
    // The first one created; one created later with a scene does not replace it.
    static inline engine::Ref<QPortalManager> Instance;
    // From the first step of the departure until the end of the arrival.
    static inline bool InTransition = false;

    // The departure sequence.
    engine::RoutineHandle StartTransition();
    // The arrival sequence; the caller waits on the handle.
    engine::RoutineHandle EndTransition();

    void Awake() override;

private:
    engine::Routine departure();
    engine::Routine arrival();
};

} // namespace game
