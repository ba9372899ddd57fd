#pragma once

#include "game/world/IBlock.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

// The record of one cell. Flags are kept in a BlockMetaData that is made the first time a flag is set or a
// snapshot is taken, so that a fresh grid costs no allocation per cell; until then the record reads as
// all-false flags, exactly like a freshly made flag record.
class BlockData final : public IBlock {
public:
    // A new empty cell; its image numbers come from the process-wide image pattern.
    BlockData();
    // The out-of-bounds sentinel: OutOfBounds whatever the argument, every other value zero, no flags.
    explicit BlockData(bool outOfBounds);

    BlockType Type() const override { return type_; }
    bool Breakable() const override { return breakable_; }
    int SolidLayers() const override { return solidLayers_; }
    bool Solid() const override { return solidLayers_ > 0; }
    int BaseImageID() const override { return baseImageID_; }
    int TopperImageID() const override { return topperImageID_; }
    int CrateImageID() const { return crateImageID_; }
    bool Top() const override { return top_; }
    bool OutOfBounds() const override { return outOfBounds_; }
    BlockItem Item() const override { return item_; }
    const BlockMetaData* MetaData() const override;

    // The flags for reading; all false when none were set (also for the sentinel).
    const BlockMetaData& Meta() const;
    // The flags for writing; made on first use.
    BlockMetaData& EditMeta();
    // The shared flag record itself, made on first use; none for the sentinel.
    std::shared_ptr<BlockMetaData> SharedMetaData();

    void SetType(BlockType value) { type_ = value; }
    void SetBreakable(bool value) { breakable_ = value; }
    void SetSolidLayers(int value) { solidLayers_ = value; }
    void SetBaseImageID(int value) { baseImageID_ = value; }
    void SetTopperImageID(int value) { topperImageID_ = value; }
    void SetCrateImageID(int value) { crateImageID_ = value; }
    void SetTop(bool value) { top_ = value; }
    void SetOutOfBounds(bool value) { outOfBounds_ = value; }
    void SetItem(BlockItem value) { item_ = value; }
    void SetMetaData(std::shared_ptr<BlockMetaData> value);

    void SetCoin() { item_ = BlockItem::Coin; }
    void SetSecretRoom() { item_ = BlockItem::SecretRoom; }
    void SetSecretRoomDoor() { item_ = BlockItem::SecretRoomDoor; }
    void SetElevator() { item_ = BlockItem::Elevator; }
    void SetCritterSpawn() { item_ = BlockItem::CritterSpawn; }
    void SetPortal() { item_ = BlockItem::Portal; }
    void RemoveItem() { item_ = BlockItem::None; }

    static bool IsOnOffHazardBlock(const IBlock& block);

    // The image pattern: a short random list of looks walked cyclically by every new record of the
    // process. It is drawn once at start-up from the cosmetic source, never from the shared seeded generator,
    // so that the first world of a process is laid out like any later one with the same seed.
    using RangeDraw = std::function<int(int minInclusive, int maxExclusive)>;
    static void DrawImagePattern(const RangeDraw& draw);
    static void SetImagePattern(std::vector<int> entries);
    static const std::vector<int>& ImagePattern();
    static int ImageCursor();

private:
    static int NextPatternEntry();

    BlockType type_ = BlockType::Block;
    int solidLayers_ = 0;
    int baseImageID_ = 0;
    int topperImageID_ = 0;
    int crateImageID_ = 0;
    BlockItem item_ = BlockItem::None;
    bool breakable_ = true;
    bool top_ = false;
    bool outOfBounds_ = false;
    bool noMetaData_ = false;
    std::shared_ptr<BlockMetaData> meta_;
};

} // namespace game
