#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <string_view>
#include <vector>

namespace engine {

// The world placement of a transform: a turn about z, a scale and a translation (z is depth only).
struct TransformMatrix {
    float m00 = 1, m01 = 0; // x' = m00 x + m01 y + tx
    float m10 = 0, m11 = 1; // y' = m10 x + m11 y + ty
    float m22 = 1;          // z' = m22 z + tz
    Vector3 t;

    Vector3 MultiplyPoint(const Vector3& p) const {
        return {m00 * p.x + m01 * p.y + t.x, m10 * p.x + m11 * p.y + t.y, m22 * p.z + t.z};
    }
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y, m22 * v.z};
    }
    TransformMatrix operator*(const TransformMatrix& local) const;
    // The inverse; a degenerate matrix (a zero scale) inverts to the zero map plus translation.
    TransformMatrix Inverse() const;
};

// Position, rotation (Euler angles in degrees; only z turns the drawing, x and y are kept as set) and local
// scale of an object, with its parent and ordered children. Every GameObject has exactly one.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& local);

    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& worldDegrees);
    const Vector3& localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(const Vector3& degrees);

    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    // The product of the scales up the hierarchy.
    Vector3 lossyScale() const;

    TransformMatrix localToWorldMatrix() const;
    TransformMatrix worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    // The world directions of the local x and y axes.
    Vector3 right() const;
    Vector3 up() const;

    Transform* parent() const { return parent_; }
    Transform& root();
    // Moves under a new parent (null: a root object) as its last child. With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. Refused with a warning when it
    // would make a cycle or touches an object being destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    const std::vector<Transform*>& children() const { return children_; }
    // Null (and a log line) when the index is out of range.
    Transform* GetChild(int index) const;
    // A direct child by name; "a/b" descends. Null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Gives a copy of its object the same local values (a rect transform also its layout).
    virtual void CopyValuesTo(GameObject& copy) const;

private:
    friend class detail::World;
    friend class GameObject;

    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
