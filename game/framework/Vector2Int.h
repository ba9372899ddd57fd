#pragma once

#include <ostream>

namespace game {

// A two-dimensional int vector: a grid cell or a step between cells.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    constexpr Vector2Int operator+(const Vector2Int& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(const Vector2Int& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Vector2Int& v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace game
