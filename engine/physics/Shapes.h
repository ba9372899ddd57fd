#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Bounds.h"

#include <optional>

namespace engine {

// A box in world units turned by rotation degrees (counter-clockwise) about its centre.
struct BoxShape {
    Vector2 center;
    Vector2 halfExtents;
    float rotation = 0;

    Vector2 AxisX() const;
    Vector2 AxisY() const;
    Bounds bounds() const;
    bool Contains(const Vector2& point) const; // edges included
};

struct CircleShape {
    Vector2 center;
    float radius = 0;

    Bounds bounds() const;
    bool Contains(const Vector2& point) const; // edge included
};

// Overlap means sharing area: shapes that only touch along an edge do not overlap, so neighbouring grid
// cells of the same size never report each other.
bool Overlaps(const BoxShape& a, const BoxShape& b);
bool Overlaps(const BoxShape& box, const CircleShape& circle);
bool Overlaps(const CircleShape& a, const CircleShape& b);

struct ShapeHit {
    float distance = 0;
    Vector2 point;
    Vector2 normal; // the surface normal where the ray came in
};

// A ray from origin along a unit direction, up to maxDistance. A ray that starts inside a shape (or on its
// edge) hits it at distance 0 with the normal against the direction.
std::optional<ShapeHit> Raycast(const Vector2& origin, const Vector2& direction, float maxDistance,
                                const BoxShape& box);
std::optional<ShapeHit> Raycast(const Vector2& origin, const Vector2& direction, float maxDistance,
                                const CircleShape& circle);

} // namespace engine
