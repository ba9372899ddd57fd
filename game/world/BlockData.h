#pragma once

#include "game/world/IBlock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

// The record of one cell. Flags are kept in a BlockMetaData that is made the first time a flag is set or a
// snapshot is taken, so that a fresh grid costs no allocation per cell; until then the record reads as
// all-false flags, exactly like a freshly made flag record.
class BlockData {
public:
    // A new empty cell; its image numbers come from the process-wide image pattern.
    BlockData() { TakeImages(); }
    // Appends count new empty cells, walking the image pattern as count default records would.
    static void AppendNew(std::vector<BlockData>& cells, std::size_t count);

private:
    struct PatternImages {
        std::int32_t base;
        std::int8_t topper;
        std::int8_t crate;
    };
    struct PatternTag {};

public:
    // Only AppendNew can name the tag.
    BlockData(PatternTag, const PatternImages& images)
        : baseImageID_(images.base), topperImageID_(images.topper), crateImageID_(images.crate) {}
    // The out-of-bounds sentinel: OutOfBounds whatever the argument, every other value zero, no flags.
    explicit BlockData(bool outOfBounds);

    BlockType Type() const { return static_cast<BlockType>(type_); }
    bool Breakable() const { return breakable_; }
    int SolidLayers() const { return solidLayers_; }
    bool Solid() const { return solidLayers_ > 0; }
    int BaseImageID() const { return baseImageID_; }
    int TopperImageID() const { return topperImageID_; }
    int CrateImageID() const { return crateImageID_; }
    bool Top() const { return top_; }
    bool OutOfBounds() const { return outOfBounds_; }
    BlockItem Item() const { return static_cast<BlockItem>(item_); }
    const BlockMetaData* MetaData() const;

    // The flags for reading; all false when none were set (also for the sentinel).
    const BlockMetaData& Meta() const;
    // The flags for writing; made on first use.
    BlockMetaData& EditMeta();
    // The shared flag record itself, made on first use; none for the sentinel.
    std::shared_ptr<BlockMetaData> SharedMetaData();

    void SetType(BlockType value) { type_ = static_cast<std::int8_t>(value); }
    void SetBreakable(bool value) { breakable_ = value; }
    void SetSolidLayers(int value) { solidLayers_ = value; }
    void SetBaseImageID(int value) { baseImageID_ = value; }
    void SetTopperImageID(int value) { topperImageID_ = static_cast<std::int8_t>(value); }
    void SetCrateImageID(int value) { crateImageID_ = static_cast<std::int8_t>(value); }
    void SetTop(bool value) { top_ = value; }
    void SetOutOfBounds(bool value) { outOfBounds_ = value; }
    void SetItem(BlockItem value) { item_ = static_cast<std::int8_t>(value); }
    void SetMetaData(std::shared_ptr<BlockMetaData> value);

    void SetCoin() { SetItem(BlockItem::Coin); }
    void SetSecretRoom() { SetItem(BlockItem::SecretRoom); }
    void SetSecretRoomDoor() { SetItem(BlockItem::SecretRoomDoor); }
    void SetElevator() { SetItem(BlockItem::Elevator); }
    void SetCritterSpawn() { SetItem(BlockItem::CritterSpawn); }
    void SetPortal() { SetItem(BlockItem::Portal); }
    void RemoveItem() { SetItem(BlockItem::None); }

    static bool IsOnOffHazardBlock(const IBlock& block);

    // The image pattern: a short random list of looks walked cyclically by every new record of the
    // process. It is drawn once, by the first record or at start-up, from the engine's cosmetic source and
    // never from the shared seeded generator, so that the first world of a process is laid out like any later
    // one with the same seed.
    using RangeDraw = std::function<int(int minInclusive, int maxExclusive)>;
    static void DrawImagePattern(const RangeDraw& draw);
    static void SetImagePattern(std::vector<int> entries);
    static const std::vector<int>& ImagePattern();
    static int ImageCursor();

private:
    static void DrawFallbackPattern();

    void TakeImages() {
        if (idImages.empty()) [[unlikely]] {
            DrawFallbackPattern();
        }
        const PatternImages& images = idImages[static_cast<std::size_t>(idIndex)];
        baseImageID_ = images.base;
        topperImageID_ = images.topper;
        crateImageID_ = images.crate;
        const int length = static_cast<int>(idImages.size());
        idIndex += 3;
        if (idIndex >= length) {
            idIndex %= length;
        }
    }

    // Kept small: a home map and its rooms hold some 77 000 records.
    std::shared_ptr<BlockMetaData> meta_;
    std::int32_t solidLayers_ = 0;
    std::int32_t baseImageID_ = 0;
    std::int8_t topperImageID_ = 0;
    std::int8_t crateImageID_ = 0;
    std::int8_t type_ = static_cast<std::int8_t>(BlockType::Block);
    std::int8_t item_ = static_cast<std::int8_t>(BlockItem::None);
    bool breakable_ = true;
    bool top_ = false;
    bool outOfBounds_ = false;
    bool noMetaData_ = false;

    static inline std::vector<int> idPreCount;
    // The three looks a record starting at each cursor position takes.
    static inline std::vector<PatternImages> idImages;
    static inline int idIndex = 0;
};

} // namespace game
