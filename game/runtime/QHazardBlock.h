#pragma once

#include "engine/core/Component.h"

namespace game {

class BlockData;

// The base of the special block objects (brittle, mine, phase, turret). Each kind reacts in its own way;
// the base reacts to nothing.
class QHazardBlock : public engine::Component {
public:
    // The player's weight arrives on or leaves the block.
    virtual void OnPlayerLand(BlockData& record) { (void)record; }
    virtual void OnPlayerLeave() {}
    virtual void SetAsFakeBlock() {}
    virtual void OnAcquired() {}
    // The block object was moved into another cell.
    virtual void OnMove(int x, int y, BlockData& record) {
        (void)x;
        (void)y;
        (void)record;
    }
    virtual void DisableForZapkin() {}
    virtual void RemoveZapkinDisabledEffect() {}
};

} // namespace game
