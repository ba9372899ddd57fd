#pragma once

#include "engine/core/Vector.h"

#include <ostream>

namespace engine {

// An axis-aligned rectangle of the interface from its lower left corner (y grows upward).
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr UiRect() = default;
    constexpr UiRect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }

    // Edges included, so a point on the border is inside.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    constexpr bool operator==(const UiRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const UiRect& r) {
    return out << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
}

} // namespace engine
