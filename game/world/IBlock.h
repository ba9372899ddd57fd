#pragma once

#include "game/world/BlockMetaData.h"
#include "game/world/BlockTypes.h"

namespace game {

// Read-only cell values shared by a live record and a snapshot.
class IBlock {
public:
    virtual ~IBlock() = default;
    virtual BlockType Type() const = 0;
    virtual bool Breakable() const = 0;
    virtual int SolidLayers() const = 0;
    virtual bool Solid() const = 0;
    virtual int BaseImageID() const = 0;
    virtual int TopperImageID() const = 0;
    virtual bool Top() const = 0;
    virtual bool OutOfBounds() const = 0;
    virtual BlockItem Item() const = 0;
    // None only for the out-of-bounds sentinel.
    virtual const BlockMetaData* MetaData() const = 0;

protected:
    IBlock() = default;
    IBlock(const IBlock&) = default;
    IBlock(IBlock&&) = default;
    IBlock& operator=(const IBlock&) = default;
    IBlock& operator=(IBlock&&) = default;
};

} // namespace game
