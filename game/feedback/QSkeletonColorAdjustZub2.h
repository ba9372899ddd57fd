#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace game {

// Holds a tint on the skeleton beside it, set again every frame so nothing else overrides it.
class QSkeletonColorAdjustZub2 : public engine::Component {
public:
    engine::Color color = engine::Color::White();

    // Shows from the next frame.
    void UpdateColor(const engine::Color& tint) { color = tint; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();

    engine::Ref<engine::skeleton::SkeletonAnimation> anim;
};

} // namespace game
