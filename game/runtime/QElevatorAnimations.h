#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace game {

// The elevator object's idle bob and the take-off, travel and stop animations that a ride drives.
class QElevatorAnimations : public engine::Component {
public:
    engine::Ref<engine::skeleton::SkeletonAnimation> platformAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> rearBubbleAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> frontBubbleAnim;
    // The world y of the object when it was last placed on its cell.
    float originalYPos = 0.0f;

    // The object was placed on its cell: idle, with empty bubbles.
    void Reset();
    void StartBob();
    void StartElevator();
    void StopElevator();

    void OnDisable() override;

private:
    void settle();
};

} // namespace game
