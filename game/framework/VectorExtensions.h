#pragma once

#include "game/framework/Vector2Int.h"

namespace game {

// Helpers on grid vectors.
class VectorExtensions {
public:
    // Lower bounds included, upper bounds excluded.
    static constexpr bool IsWithinBounds(const Vector2Int& source, const Vector2Int& from,
                                         const Vector2Int& to) {
        return source.x >= from.x && source.x < to.x && source.y >= from.y && source.y < to.y;
    }
    // A quarter turn clockwise: (x, y) becomes (y, -x).
    static constexpr Vector2Int RotateCW(const Vector2Int& a) { return {a.y, -a.x}; }
    // A quarter turn counter-clockwise: (x, y) becomes (-y, x).
    static constexpr Vector2Int RotateCCW(const Vector2Int& a) { return {-a.y, a.x}; }
};

} // namespace game
