#pragma once

#include "engine/core/Vector.h"
#include "engine/render/Bounds.h"
#include "engine/render/Rect.h"

namespace engine {

// How an orthographic camera that looks down +z maps the world onto its rectangle of the screen. Viewport
// coordinates run from (0, 0) at the lower left of that rectangle to (1, 1) at its upper right; screen
// coordinates are pixels with the origin at the lower left of the screen. The z of a viewport or screen
// point is the depth in front of the camera (world z minus camera z), as in the other direction.
struct OrthographicProjection {
    Vector3 position;
    float orthographicSize = 5; // half the view's height in world units
    Rect pixelRect{0, 0, 1080, 1920};

    // Width over height of the pixel rectangle; 1 for an empty rectangle.
    float aspect() const;
    float halfHeight() const { return orthographicSize; }
    float halfWidth() const { return orthographicSize * aspect(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // The part of the world plane the camera shows.
    Bounds ViewBounds() const;
};

} // namespace engine
