#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr float kParallel = 1e-8f;

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Half the length of the box's shadow on a unit axis.
float ProjectedRadius(const BoxShape& box, const Vector2& axis) {
    return box.halfExtents.x * std::abs(Vector2::Dot(box.AxisX(), axis)) +
           box.halfExtents.y * std::abs(Vector2::Dot(box.AxisY(), axis));
}

Vector2 ToLocal(const BoxShape& box, const Vector2& world) {
    const Vector2 offset = world - box.center;
    return {Vector2::Dot(offset, box.AxisX()), Vector2::Dot(offset, box.AxisY())};
}

Vector2 ToWorldDirection(const BoxShape& box, const Vector2& local) {
    return box.AxisX() * local.x + box.AxisY() * local.y;
}

ShapeHit StartInside(const Vector2& origin, const Vector2& direction) {
    return {0, origin, -direction};
}

} // namespace

Vector2 BoxShape::AxisX() const {
    return {std::cos(Radians(rotation)), std::sin(Radians(rotation))};
}
Vector2 BoxShape::AxisY() const {
    return {-std::sin(Radians(rotation)), std::cos(Radians(rotation))};
}

Bounds BoxShape::bounds() const {
    const float reachX = ProjectedRadius(*this, {1, 0});
    const float reachY = ProjectedRadius(*this, {0, 1});
    return {{center.x, center.y, 0}, {2 * reachX, 2 * reachY, 0}};
}

bool BoxShape::Contains(const Vector2& point) const {
    const Vector2 local = ToLocal(*this, point);
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y;
}

Bounds CircleShape::bounds() const {
    return {{center.x, center.y, 0}, {2 * radius, 2 * radius, 0}};
}

bool CircleShape::Contains(const Vector2& point) const {
    return (point - center).sqrMagnitude() <= radius * radius;
}

bool Overlaps(const BoxShape& a, const BoxShape& b) {
    // Separating axes: the boxes are apart when their shadows on one of their four edge axes do not meet.
    const Vector2 between = b.center - a.center;
    for (const Vector2& axis : {a.AxisX(), a.AxisY(), b.AxisX(), b.AxisY()}) {
        if (std::abs(Vector2::Dot(between, axis)) >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) {
            return false;
        }
    }
    return true;
}

bool Overlaps(const BoxShape& box, const CircleShape& circle) {
    const Vector2 centre = ToLocal(box, circle.center);
    const Vector2 closest{std::clamp(centre.x, -box.halfExtents.x, box.halfExtents.x),
                          std::clamp(centre.y, -box.halfExtents.y, box.halfExtents.y)};
    if (closest == centre) {
        return true; // the centre lies in the box
    }
    return (centre - closest).sqrMagnitude() < circle.radius * circle.radius;
}

bool Overlaps(const CircleShape& a, const CircleShape& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() < reach * reach;
}

std::optional<ShapeHit> Raycast(const Vector2& origin, const Vector2& direction, float maxDistance,
                                const BoxShape& box) {
    if (box.Contains(origin)) {
        return StartInside(origin, direction);
    }
    const Vector2 localOrigin = ToLocal(box, origin);
    const Vector2 localDirection{Vector2::Dot(direction, box.AxisX()), Vector2::Dot(direction, box.AxisY())};
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vector2 enterNormal;
    const float origins[2] = {localOrigin.x, localOrigin.y};
    const float directions[2] = {localDirection.x, localDirection.y};
    const float halves[2] = {box.halfExtents.x, box.halfExtents.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(directions[axis]) < kParallel) {
            if (std::abs(origins[axis]) > halves[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-halves[axis] - origins[axis]) / directions[axis];
        float far = (halves[axis] - origins[axis]) / directions[axis];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            const float side = directions[axis] > 0 ? -1.0f : 1.0f;
            enterNormal = axis == 0 ? Vector2{side, 0} : Vector2{0, side};
        }
        leave = std::min(leave, far);
    }
    if (enter > leave || enter < 0 || enter > maxDistance) {
        return std::nullopt;
    }
    return ShapeHit{enter, origin + direction * enter, ToWorldDirection(box, enterNormal)};
}

std::optional<ShapeHit> Raycast(const Vector2& origin, const Vector2& direction, float maxDistance,
                                const CircleShape& circle) {
    if (circle.Contains(origin)) {
        return StartInside(origin, direction);
    }
    if (circle.radius <= 0) {
        return std::nullopt;
    }
    // Solves |origin + t·direction - centre| = radius for the nearer t (direction is of unit length).
    const Vector2 fromCentre = origin - circle.center;
    const float along = Vector2::Dot(fromCentre, direction);
    const float outside = fromCentre.sqrMagnitude() - circle.radius * circle.radius;
    const float discriminant = along * along - outside;
    if (along > 0 || discriminant < 0) {
        return std::nullopt; // pointing away, or passing by
    }
    const float distance = -along - std::sqrt(discriminant);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    const Vector2 point = origin + direction * distance;
    return ShapeHit{distance, point, (point - circle.center) / circle.radius};
}

} // namespace engine
