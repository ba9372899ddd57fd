#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

namespace game {

// Switches a camera off for one frame shortly after its scene starts, which restarts its rendering.
class QCameraFlickerForRender : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;

private:
    engine::Routine Flicker();
};

} // namespace game
