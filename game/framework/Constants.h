#pragma once

#include "engine/core/Vector.h"
#include "game/framework/Vector2Int.h"

namespace game {

// Shared vector constants.
class Constants {
public:
    static constexpr engine::Vector3 v3One{1, 1, 1};
    static constexpr engine::Vector3 v3N_One{-1, -1, -1};
    static constexpr engine::Vector3 v3Zero{0, 0, 0};
    static constexpr engine::Vector3 v3Up{0, 1, 0};
    static constexpr engine::Vector3 v3Down{0, -1, 0};
    static constexpr engine::Vector3 v3Left{-1, 0, 0};
    static constexpr engine::Vector3 v3Right{1, 0, 0};
    static constexpr engine::Vector3 v3Forward{0, 0, 1};
    static constexpr engine::Vector3 v3Back{0, 0, -1};

    static constexpr engine::Vector2 v2One{1, 1};
    static constexpr engine::Vector2 v2N_One{-1, -1};
    static constexpr engine::Vector2 v2Zero{0, 0};
    static constexpr engine::Vector2 v2Up{0, 1};
    static constexpr engine::Vector2 v2Down{0, -1};
    static constexpr engine::Vector2 v2Left{-1, 0};
    static constexpr engine::Vector2 v2Right{1, 0};

    static constexpr Vector2Int v2iOne{1, 1};
    static constexpr Vector2Int v2iN_One{-1, -1};
    static constexpr Vector2Int v2iZero{0, 0};
    static constexpr Vector2Int v2iUp{0, 1};
    static constexpr Vector2Int v2iDown{0, -1};
    static constexpr Vector2Int v2iLeft{-1, 0};
    static constexpr Vector2Int v2iRight{1, 0};
};

} // namespace game
