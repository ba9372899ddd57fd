#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The surface values of colliders; kept for content that sets them, as no contact here bounces or slides.
struct PhysicsMaterial2D {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0;
};

using WorldShape = std::variant<BoxShape, CircleShape>;

// A 2D shape on an object that takes part in the physics while it is enabled and its object is active.
// Two colliders meet when at least one is a trigger and at least one belongs to a rigid body (on its own
// object or a parent); their objects then get OnTriggerEnter2D, OnTriggerStay2D at every physics step while
// they overlap, and OnTriggerExit2D when they part or one of them leaves the physics.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Where the shape sits in the object's space.
    const Vector2& offset() const { return offset_; }
    void SetOffset(const Vector2& offset) { offset_ = offset; }

    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
        sharedMaterial_ = std::move(material);
    }

    // The shape in world units, through the object's transform.
    virtual WorldShape Shape() const = 0;
    // The world-space box around the shape.
    Bounds bounds() const;
    bool OverlapPoint(const Vector2& point) const;
    // The enabled rigid body on this object or the nearest parent, or null.
    Rigidbody2D* attachedRigidbody() const;

    // Creation order of colliders; it orders the notices of one physics step.
    std::uint64_t serial() const { return serial_; }

    // These put the collider in and out of the physics: an override calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Vector2 WorldCenter() const;

private:
    bool isTrigger_ = false;
    Vector2 offset_;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial_;
    std::uint64_t serial_;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    const Vector2& size() const { return size_; }
    void SetSize(const Vector2& size) { size_ = size; }
    // A box follows the object's scale and its turn about z.
    WorldShape Shape() const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    // A circle grows with the larger of the object's x and y scales.
    WorldShape Shape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
