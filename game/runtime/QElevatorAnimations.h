#pragma once

#include "engine/core/Component.h"

namespace game {

// The look and sound of an elevator's ride; they come with the elevator's own art.
class QElevatorAnimations : public engine::Component {
public:
    void StartElevator() {}
    void StopElevator() {}
};

} // namespace game
