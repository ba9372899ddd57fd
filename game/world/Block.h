#pragma once

#include "game/world/BlockData.h"

#include <memory>

namespace game {

// A value snapshot of one cell. It copies the record's values but shares its flag record, so flags set later
// on the live record show through while the other values stay as they were.
class Block {
public:
    static constexpr float Size = 192.0f;

    Block() = default;
    Block(int x, int y, BlockData& data);

    int X() const { return x_; }
    int Y() const { return y_; }
    BlockType Type() const { return type_; }
    bool Breakable() const { return breakable_; }
    int SolidLayers() const { return solidLayers_; }
    bool Solid() const { return solidLayers_ > 0; }
    int BaseImageID() const { return baseImageID_; }
    int TopperImageID() const { return topperImageID_; }
    int CrateImageID() const { return crateImageID_; }
    bool Top() const { return top_; }
    bool OutOfBounds() const { return outOfBounds_; }
    BlockItem Item() const { return item_; }
    const BlockMetaData* MetaData() const { return meta_.get(); }
    const std::shared_ptr<BlockMetaData>& SharedMetaData() const { return meta_; }

    void SetX(int value) { x_ = value; }
    void SetY(int value) { y_ = value; }
    void SetType(BlockType value) { type_ = value; }
    void SetBreakable(bool value) { breakable_ = value; }
    void SetSolidLayers(int value) { solidLayers_ = value; }
    void SetBaseImageID(int value) { baseImageID_ = value; }
    void SetTopperImageID(int value) { topperImageID_ = value; }
    void SetCrateImageID(int value) { crateImageID_ = value; }
    void SetTop(bool value) { top_ = value; }
    void SetOutOfBounds(bool value) { outOfBounds_ = value; }
    void SetItem(BlockItem value) { item_ = value; }
    void SetMetaData(std::shared_ptr<BlockMetaData> value) { meta_ = std::move(value); }

    static bool IsOnOffHazardBlock(const IBlock& block) { return BlockData::IsOnOffHazardBlock(block); }

private:
    int x_ = 0;
    int y_ = 0;
    BlockType type_ = BlockType::Block;
    bool breakable_ = false;
    int solidLayers_ = 0;
    int baseImageID_ = 0;
    int topperImageID_ = 0;
    int crateImageID_ = 0;
    bool top_ = false;
    bool outOfBounds_ = false;
    BlockItem item_ = BlockItem::None;
    std::shared_ptr<BlockMetaData> meta_;
};

} // namespace game
