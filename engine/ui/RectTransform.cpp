#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

Vector2 Multiply(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

RectTransform* RectTransform::parentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parentRectangle = parentRect();
    if (parentRectangle == nullptr) {
        return {};
    }
    const UiRect area = parentRectangle->rect();
    const Vector2 low = area.min() + Multiply(anchorMin_, area.size());
    const Vector2 high = area.min() + Multiply(anchorMax_, area.size());
    return Lerp(low, high, pivot_);
}

void RectTransform::Sync() const {
    const Vector3& local = localPosition();
    if (!synced_ || local != syncedLocal_ || parent() != syncedParent_) {
        anchored_ = local.xy() - AnchorReference();
    }
    syncedLocal_ = local;
    syncedParent_ = parent();
    synced_ = true;
}

void RectTransform::SyncTree() const {
    Sync();
    for (const Transform* child : children()) {
        if (const auto* rectangle = dynamic_cast<const RectTransform*>(child)) {
            rectangle->SyncTree();
        }
    }
}

void RectTransform::ApplyLocal() {
    const Vector2 place = AnchorReference() + anchored_;
    const Vector3 local(place.x, place.y, localPosition().z);
    SetLocalPosition(local);
    syncedLocal_ = localPosition();
    syncedParent_ = parent();
    synced_ = true;
}

void RectTransform::ApplyTree() {
    ApplyLocal();
    for (Transform* child : children()) {
        if (auto* rectangle = dynamic_cast<RectTransform*>(child)) {
            rectangle->ApplyTree();
        }
    }
}

template <class Change> void RectTransform::ChangeLayout(Change&& change) {
    SyncTree();
    change();
    ApplyTree();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    SetAnchors(anchorMin_, anchor);
}

// Each change re-places the whole subtree, so a value that stays the same changes nothing.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (min == anchorMin_ && max == anchorMax_) {
        return;
    }
    ChangeLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(const Vector2& pivot) {
    if (pivot == pivot_) {
        return;
    }
    ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
    if (sizeDelta == sizeDelta_) {
        return;
    }
    ChangeLayout([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    Sync();
    anchored_ = position;
    ApplyLocal();
}

UiRect RectTransform::rect() const {
    const RectTransform* parentRectangle = parentRect();
    const Vector2 parentSize = parentRectangle != nullptr ? parentRectangle->rect().size() : Vector2{};
    const Vector2 size = Multiply(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const RectTransform* parentRectangle = parentRect();
    const Vector2 parentSize = parentRectangle != nullptr ? parentRectangle->rect().size() : Vector2{};
    Vector2 delta = sizeDelta_;
    if (axis == RectAxis::Horizontal) {
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const UiRect r = rect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const TransformMatrix toWorld = localToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint(corner);
    }
    return corners;
}

void RectTransform::CopyValuesTo(GameObject& copy) const {
    RectTransform& target = EnsureRectTransform(copy);
    target.SetAnchors(anchorMin_, anchorMax_);
    target.SetPivot(pivot_);
    target.SetSizeDelta(sizeDelta_);
    Transform::CopyValuesTo(copy); // last, so the anchored position is read from the copied place
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* existing = dynamic_cast<RectTransform*>(&object.transform())) {
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

} // namespace engine
