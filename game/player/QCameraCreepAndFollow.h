#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The gameplay camera: it follows the player's column, creeps upward and leads the player's moves.
class QCameraCreepAndFollow : public engine::Component {
public:
    static inline engine::Ref<QCameraCreepAndFollow> Instance;

    // The creep speed in rows per second: 0.35 times the difficulty's camera modifier.
    static float BlockSpaceCreepSpeed();

    // Follows the target and puts the camera on its column, with its base height at the given row; nothing
    // without a target.
    void Initialize(engine::Transform* target, unsigned startingY);
    // The camera's target height becomes the row's height.
    void SetTargetRow(int row);
    // Moves the camera to the player's column and the target height plus two rows.
    void RecenterCamera(float time);
    void RecenterCamera();

    float TargetHeight() const { return targetHeight_; }
    float BaseHeight() const { return baseHeight_; }

    void Awake() override;

private:
    engine::Ref<engine::Transform> target_;
    float targetHeight_ = 0.0f;
    float baseHeight_ = 0.0f;
};

} // namespace game
