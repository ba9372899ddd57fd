#pragma once

#include "engine/core/Vector.h"

#include <algorithm>
#include <ostream>

namespace engine {

// An axis-aligned box in world units, by centre and full size (z is depth and usually 0 thick).
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& c, const Vector3& s) : center(c), size(s) {}

    static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, max - min};
    }

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }

    // Grows to include the point.
    void Encapsulate(const Vector3& p) {
        const Vector3 lo = min();
        const Vector3 hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }

    // On x and y only, edges included: a flat sprite and a view rectangle meet when their outlines touch.
    constexpr bool Intersects2D(const Bounds& o) const {
        return min().x <= o.max().x && o.min().x <= max().x && min().y <= o.max().y && o.min().y <= max().y;
    }

    constexpr bool operator==(const Bounds&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Bounds(center " << b.center << ", size " << b.size << ')';
}

} // namespace engine
