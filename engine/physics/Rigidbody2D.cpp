#include "engine/physics/Rigidbody2D.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

Vector2 Rigidbody2D::position() const {
    return transform().position().xy();
}

void Rigidbody2D::Advance(float dt) {
    if (bodyType_ == RigidbodyType2D::Static || velocity_ == Vector2{} || !isActiveAndEnabled()) {
        return;
    }
    const Vector3 p = transform().position();
    transform().SetPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
}

void Rigidbody2D::OnEnable() {
    world_ = &gameObject().app().GetSystem<PhysicsWorld>();
    world_->Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

} // namespace engine
