#include "engine/core/Transform.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

TransformMatrix LocalMatrix(const Vector3& position, const Vector3& euler, const Vector3& scale) {
    const float radians = euler.z * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    TransformMatrix m;
    m.m00 = c * scale.x;
    m.m01 = -s * scale.y;
    m.m10 = s * scale.x;
    m.m11 = c * scale.y;
    m.m22 = scale.z;
    m.t = position;
    return m;
}

} // namespace

TransformMatrix TransformMatrix::operator*(const TransformMatrix& local) const {
    TransformMatrix r;
    r.m00 = m00 * local.m00 + m01 * local.m10;
    r.m01 = m00 * local.m01 + m01 * local.m11;
    r.m10 = m10 * local.m00 + m11 * local.m10;
    r.m11 = m10 * local.m01 + m11 * local.m11;
    r.m22 = m22 * local.m22;
    r.t = MultiplyPoint(local.t);
    return r;
}

TransformMatrix TransformMatrix::Inverse() const {
    TransformMatrix r;
    const float det = m00 * m11 - m01 * m10;
    if (std::fabs(det) < 1e-12f) {
        r.m00 = r.m01 = r.m10 = r.m11 = 0;
    } else {
        r.m00 = m11 / det;
        r.m01 = -m01 / det;
        r.m10 = -m10 / det;
        r.m11 = m00 / det;
    }
    r.m22 = std::fabs(m22) < 1e-12f ? 0 : 1 / m22;
    r.t = {0, 0, 0};
    const Vector3 moved = r.MultiplyPoint(t);
    r.t = -moved;
    return r;
}

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::CopyValuesTo(GameObject& copy) const {
    Transform& target = copy.transform();
    target.SetLocalPosition(localPosition_);
    target.SetLocalEulerAngles(localEuler_);
    target.SetLocalScale(localScale_);
}

TransformMatrix Transform::localToWorldMatrix() const {
    const TransformMatrix local = LocalMatrix(localPosition_, localEuler_, localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetLocalPosition(const Vector3& local) {
    localPosition_ = local;
}

Vector3 Transform::eulerAngles() const {
    return parent_ != nullptr ? parent_->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::SetEulerAngles(const Vector3& worldDegrees) {
    localEuler_ = parent_ != nullptr ? worldDegrees - parent_->eulerAngles() : worldDegrees;
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localEuler_ = degrees;
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return localToWorldMatrix().MultiplyPoint(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return localToWorldMatrix().Inverse().MultiplyPoint(world);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    const float radians = eulerAngles().z * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

Vector3 Transform::right() const {
    return TransformDirection({1, 0, 0});
}
Vector3 Transform::up() const {
    return TransformDirection({0, 1, 0});
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return *top;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    detail::EngineOf(gameObject().app()).world.Reparent(*this, parent, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error(Format("Transform child out of bounds: {0} of {1} on '{2}'", index, childCount(),
                          gameObject().name()));
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) {
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

} // namespace engine
