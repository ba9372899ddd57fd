#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "game/feedback/QParallaxController.h"
#include <vector>

namespace game {

// Horizontal-only parallax for slime art placed in a scene.
class QSlimeParallaxer : public engine::Component {
public:
    std::vector<ParallaxItem> parallaxObjects;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 originalCamPos;
};

} // namespace game
