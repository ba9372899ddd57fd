#pragma once

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace game {

// Scales its object by where it sits in a scroll view: X reads the place across the viewport (0 at its left
// edge, 1 at its right), Y the place up it; the local scale is their product on every axis.
class ScrollerScaler : public engine::Component {
public:
    engine::Ref<engine::RectTransform> ScrollViewport;
    // Flat at 1 until the scene gives its own, so an unset curve leaves the size as it is.
    engine::Curve X = engine::Curve::Linear(1, 1);
    engine::Curve Y = engine::Curve::Linear(1, 1);

    void LateUpdate() override;
};

} // namespace game
