#include "engine/render/OrthographicProjection.h"

namespace engine {

namespace {
// A degenerate rectangle or view maps everything to its origin instead of dividing by zero.
float SafeDivide(float value, float divisor) {
    return divisor != 0 ? value / divisor : 0;
}
} // namespace

float OrthographicProjection::aspect() const {
    return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f;
}

Vector3 OrthographicProjection::WorldToViewportPoint(const Vector3& world) const {
    const float left = position.x - halfWidth();
    const float bottom = position.y - halfHeight();
    return {SafeDivide(world.x - left, 2 * halfWidth()), SafeDivide(world.y - bottom, 2 * halfHeight()),
            world.z - position.z};
}

Vector3 OrthographicProjection::ViewportToWorldPoint(const Vector3& viewport) const {
    return {position.x + (viewport.x - 0.5f) * 2 * halfWidth(),
            position.y + (viewport.y - 0.5f) * 2 * halfHeight(), position.z + viewport.z};
}

Vector3 OrthographicProjection::ViewportToScreenPoint(const Vector3& viewport) const {
    return {pixelRect.x + viewport.x * pixelRect.width, pixelRect.y + viewport.y * pixelRect.height,
            viewport.z};
}

Vector3 OrthographicProjection::ScreenToViewportPoint(const Vector3& screen) const {
    return {SafeDivide(screen.x - pixelRect.x, pixelRect.width),
            SafeDivide(screen.y - pixelRect.y, pixelRect.height), screen.z};
}

Vector3 OrthographicProjection::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 OrthographicProjection::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Bounds OrthographicProjection::ViewBounds() const {
    return {{position.x, position.y, 0}, {2 * halfWidth(), 2 * halfHeight(), 0}};
}

} // namespace engine
