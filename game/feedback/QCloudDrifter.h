#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

struct DriftingCloudObject {
    engine::Ref<engine::SpriteRenderer> ObjectToDrift;
    // Units of the cloud's local x per second; positive drifts right.
    float Speed = 0.0f;
    // Its sprite's width times its x scale, taken when the drifter starts.
    float Width = 0.0f;
};

// Clouds that drift sideways without end, coming back in from the side they drift from.
class QCloudDrifter : public engine::Component {
public:
    std::vector<DriftingCloudObject> objectsToDrift;

    void Start() override;
    void LateUpdate() override;

private:
    static void Drift(const DriftingCloudObject& cloud);
};

} // namespace game
