#pragma once

#include "game/world/BlockMetaData.h"
#include "game/world/BlockTypes.h"

namespace game {

class Block;
class BlockData;

// The read-only values of a cell, taken from either a live record or a snapshot, so that one operation can be
// handed either. A view: it must not outlive what it was made from.
class IBlock {
public:
    IBlock(const BlockData& data) : data_(&data) {}
    IBlock(const Block& block) : block_(&block) {}

    BlockType Type() const;
    bool Breakable() const;
    int SolidLayers() const;
    bool Solid() const { return SolidLayers() > 0; }
    int BaseImageID() const;
    int TopperImageID() const;
    bool Top() const;
    bool OutOfBounds() const;
    BlockItem Item() const;
    // None only for the out-of-bounds sentinel.
    const BlockMetaData* MetaData() const;

private:
    const BlockData* data_ = nullptr;
    const Block* block_ = nullptr;
};

} // namespace game
