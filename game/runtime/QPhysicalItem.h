#pragma once

#include "engine/core/Component.h"
#include "game/world/BlockTypes.h"

namespace game {

// An item object in the world (coin, key, door, elevator, portal); its cell finds its record at pickup.
class QPhysicalItem : public engine::Component {
public:
    void MoveTo(int x, int y) {
        X = x;
        Y = y;
    }
    // What the cell holds now; a SecretRoom item reads as the key or the door it shows.
    BlockItem GetItem() const;
    // Collects the cell's coin or key for the player; false when the cell holds no item.
    bool Collect();

    int X = 0;
    int Y = 0;
};

} // namespace game
