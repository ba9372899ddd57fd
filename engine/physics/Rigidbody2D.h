#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A body moved by its velocity at every physics step (no gravity, no collision response: the game's
// bodies are kinematic movers whose colliders report triggers). A static body does not move. A disabled
// body counts as none.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type) { bodyType_ = type; }
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        bodyType_ = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }

    // The object's world position on the plane.
    Vector2 position() const;
    // Moves by velocity × dt (the physics step does this).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 velocity_;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Kinematic;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
