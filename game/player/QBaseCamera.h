#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace game {

// A camera that follows a target: the object carrying the orthographic camera, or the rig whose child
// carries it.
class QBaseCamera : public engine::Component {
public:
    // The screen camera that projects world points for the camera's rules.
    engine::Camera* cam() const { return cam_.Get(); }
    engine::Transform* target() const { return target_.Get(); }

    void Awake() override;
    void LateUpdate() override = 0;

protected:
    engine::Ref<engine::Transform> target_;

private:
    engine::Ref<engine::Camera> cam_;
};

} // namespace game
