#pragma once

#include "engine/core/Vector.h"
#include "engine/physics/LayerMask.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0; // distance over the ray's length (0 for an endless ray)

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

// Queries of the current app's physics. Rays see the colliders that take part in the physics, triggers
// included (unless queriesHitTriggers is off), on the layers of the mask; a ray that starts inside a
// collider hits it at distance 0.
class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit, or an empty hit.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);
    // Up to results.size() hits, nearest first; returns how many were written.
    static int RaycastNonAlloc(const Vector2& origin, const Vector2& direction,
                               std::span<RaycastHit2D> results, float distance = kInfinity,
                               int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

} // namespace engine
