#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return EnsureRectTransform(gameObject());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const Canvas* owner = canvas();
    if (owner == nullptr) {
        return false;
    }
    const Vector3 world = owner->ScreenToWorld(screenPoint);
    if (!rectTransform().ContainsWorldPoint(world)) {
        return false;
    }
    for (const RectMask2D* mask : GetComponentsInParent<RectMask2D>()) {
        if (mask->enabled() && !mask->Contains(world)) {
            return false;
        }
    }
    return true;
}

float Graphic::EffectiveAlpha() const {
    return color_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

void Graphic::Awake() {
    EnsureRectTransform(gameObject());
}

} // namespace engine
