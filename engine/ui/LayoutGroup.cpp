#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
namespace {

std::vector<RectTransform*> LaidOutChildren(const Transform& parent) {
    std::vector<RectTransform*> children;
    for (Transform* child : parent.children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect != nullptr && child->gameObject().activeSelf()) {
            children.push_back(rect);
        }
    }
    return children;
}

float Fraction(HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::Right:
        return 1;
    case HorizontalAlignment::Center:
    case HorizontalAlignment::GeometryCenter:
        return 0.5f;
    default:
        return 0;
    }
}

float Fraction(VerticalAlignment alignment) {
    switch (alignment) {
    case VerticalAlignment::Bottom:
        return 0;
    case VerticalAlignment::Top:
        return 1;
    default:
        return 0.5f;
    }
}

} // namespace

void HorizontalLayoutGroup::Awake() {
    EnsureRectTransform(gameObject());
}

float HorizontalLayoutGroup::PreferredWidth() const {
    const std::vector<RectTransform*> children = LaidOutChildren(transform());
    float width = padding_.left + padding_.right;
    for (std::size_t i = 0; i < children.size(); ++i) {
        width += children[i]->rect().width + (i > 0 ? spacing_ : 0);
    }
    return width;
}

void HorizontalLayoutGroup::LayOut() {
    const auto* self = dynamic_cast<const RectTransform*>(&transform());
    if (self == nullptr) {
        return;
    }
    const UiRect area = self->rect();
    const std::vector<RectTransform*> children = LaidOutChildren(transform());
    const float innerWidth = area.width - padding_.left - padding_.right;
    const float innerHeight = area.height - padding_.top - padding_.bottom;
    const float rowWidth = PreferredWidth() - padding_.left - padding_.right;
    float x = area.xMin() + padding_.left + (innerWidth - rowWidth) * Fraction(horizontal_);
    const float across = Fraction(vertical_);
    for (RectTransform* child : children) {
        const UiRect own = child->rect();
        const float bottom = area.yMin() + padding_.bottom + (innerHeight - own.height) * across;
        // The child's pivot lands where its rectangle's lower left corner is at (x, bottom).
        const Vector3 local(x - own.xMin(), bottom - own.yMin(), child->localPosition().z);
        if (local != child->localPosition()) {
            child->SetLocalPosition(local);
        }
        x += own.width + spacing_;
    }
}

void HorizontalLayoutGroup::LayOutAll() {
    for (HorizontalLayoutGroup* group : GameObject::FindObjectsOfType<HorizontalLayoutGroup>()) {
        if (group->enabled()) {
            group->LayOut();
        }
    }
}

} // namespace engine
