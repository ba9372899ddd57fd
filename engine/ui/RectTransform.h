#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/ui/UiRect.h"

#include <array>

namespace engine {

enum class RectAxis { Horizontal, Vertical };

// The transform of an interface object: a rectangle placed against its parent's rectangle by anchors (as
// fractions of the parent's rectangle), a pivot (as a fraction of its own rectangle), an anchored position
// (the pivot's offset from the anchor point) and a size delta (its size beyond the anchors' span).
//
// The anchored position and the local position are two views of one place: moving the transform directly
// (a tween of its position, for example) or giving it a new parent never moves it, the anchored position is
// read again. When the parent's rectangle changes, the anchored position stays and the local position
// follows, so anchored children keep to their anchors. Adding it to an object replaces its Transform.
class RectTransform : public Transform {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void CopyValuesTo(GameObject& copy) const override;

    void SetAnchorMin(const Vector2& anchor);
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& pivot);
    void SetSizeDelta(const Vector2& sizeDelta);
    void SetAnchoredPosition(const Vector2& position);

    // The rectangle in its own local space: the pivot at the origin.
    UiRect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets the size along one axis, keeping the anchors (the size delta takes up the difference).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The parent as a rectangle, or null (a canvas root, or a parent without a rectangle).
    RectTransform* parentRect() const;

    // A world point in this rectangle's local plane, and back.
    Vector2 WorldToLocal(const Vector3& world) const { return InverseTransformPoint(world).xy(); }
    Vector3 LocalToWorld(const Vector2& local) const { return TransformPoint(Vector3(local)); }
    bool ContainsWorldPoint(const Vector3& world) const { return rect().Contains(WorldToLocal(world)); }

private:
    // Where the pivot sits in the parent's space when the anchored position is zero.
    Vector2 AnchorReference() const;
    // Takes up a move of the local position, or a new parent, since the last look.
    void Sync() const;
    void SyncTree() const;
    void ApplyLocal();
    void ApplyTree();
    template <class Change> void ChangeLayout(Change&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchored_;
    mutable Vector3 syncedLocal_;
    mutable const Transform* syncedParent_ = nullptr;
    mutable bool synced_ = false;
};

// The rectangle of an object: its RectTransform, made (replacing the plain Transform) when it has none.
RectTransform& EnsureRectTransform(GameObject& object);

} // namespace engine
