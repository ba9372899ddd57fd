#include "engine/physics/Collider2D.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

Collider2D::Collider2D() : serial_(nextSerial++) {}

Collider2D::~Collider2D() {
    if (world_ != nullptr) {
        world_->Forget(*this);
    }
}

Bounds Collider2D::bounds() const {
    return std::visit([](const auto& shape) { return shape.bounds(); }, Shape());
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    return std::visit([&](const auto& shape) { return shape.Contains(point); }, Shape());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Rigidbody2D* body = t->gameObject().GetComponent<Rigidbody2D>()) {
            return body->isActiveAndEnabled() ? body : nullptr;
        }
    }
    return nullptr;
}

void Collider2D::OnEnable() {
    world_ = &gameObject().app().GetSystem<PhysicsWorld>();
    world_->Add(*this);
}

void Collider2D::OnDisable() {
    if (world_ != nullptr) {
        world_->Remove(*this);
    }
}

Vector2 Collider2D::WorldCenter() const {
    return transform().TransformPoint({offset_.x, offset_.y, 0}).xy();
}

WorldShape BoxCollider2D::Shape() const {
    const Vector3 scale = transform().lossyScale();
    return BoxShape{WorldCenter(),
                    {std::abs(size().x * scale.x) / 2, std::abs(size().y * scale.y) / 2},
                    transform().eulerAngles().z};
}

WorldShape CircleCollider2D::Shape() const {
    const Vector3 scale = transform().lossyScale();
    return CircleShape{WorldCenter(), radius_ * std::max(std::abs(scale.x), std::abs(scale.y))};
}

} // namespace engine
