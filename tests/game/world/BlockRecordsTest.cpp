#include "game/world/Block.h"
#include "game/world/BlockData.h"
#include "game/world/BlockGrid.h"
#include "game/world/IBlock.h"
#include "game/world/Map.h"

#include <gtest/gtest.h>

namespace {

using game::Block;
using game::BlockData;
using game::BlockGrid;
using game::BlockItem;
using game::BlockType;

// Puts the process-wide image pattern back afterwards, so tests can install their own.
class ImagePatternGuard {
public:
    ImagePatternGuard() : pattern_(BlockData::ImagePattern()) {}
    ~ImagePatternGuard() { BlockData::SetImagePattern(pattern_); }

private:
    std::vector<int> pattern_;
};

TEST(BlockDataTest, NewRecordIsAnEmptyBreakableCellWithNoFlags) {
    const BlockData cell;
    EXPECT_EQ(cell.Type(), BlockType::Block);
    EXPECT_TRUE(cell.Breakable());
    EXPECT_EQ(cell.SolidLayers(), 0);
    EXPECT_FALSE(cell.Solid());
    EXPECT_FALSE(cell.Top());
    EXPECT_FALSE(cell.OutOfBounds());
    EXPECT_EQ(cell.Item(), BlockItem::None);
    ASSERT_NE(cell.MetaData(), nullptr);
    EXPECT_FALSE(cell.MetaData()->Junction);
    EXPECT_EQ(cell.MetaData()->Patch, nullptr);
}

TEST(BlockDataTest, SolidDependsOnLayersOnlyWhateverTheType) {
    for (const BlockType type : {BlockType::Block, BlockType::Crate, BlockType::Invisible, BlockType::Mine,
                                 BlockType::Phase, BlockType::BrittleBlock}) {
        BlockData cell;
        cell.SetType(type);
        EXPECT_FALSE(cell.Solid()) << game::ToString(type);
        cell.SetSolidLayers(3);
        EXPECT_TRUE(cell.Solid()) << game::ToString(type);
    }
}

TEST(BlockDataTest, SentinelIsOutOfBoundsWithZeroValuesAndNoFlags) {
    for (const bool argument : {false, true}) {
        const BlockData sentinel(argument);
        EXPECT_TRUE(sentinel.OutOfBounds());
        EXPECT_FALSE(sentinel.Breakable());
        EXPECT_EQ(sentinel.SolidLayers(), 0);
        EXPECT_EQ(sentinel.BaseImageID(), 0);
        EXPECT_EQ(sentinel.TopperImageID(), 0);
        EXPECT_EQ(sentinel.CrateImageID(), 0);
        EXPECT_EQ(sentinel.MetaData(), nullptr);
    }
}

TEST(BlockDataTest, OnlyBrittleAndPhaseAreOnOffHazards) {
    const std::vector<std::pair<BlockType, bool>> cases = {
        {BlockType::Block, false},         {BlockType::Crate, false},         {BlockType::BrittleBlock, true},
        {BlockType::FourWayTurret, false}, {BlockType::SpinnerTurret, false}, {BlockType::Phase, true},
        {BlockType::Mine, false},          {BlockType::Invisible, false}};
    for (const auto& [type, onOff] : cases) {
        BlockData cell;
        cell.SetType(type);
        EXPECT_EQ(BlockData::IsOnOffHazardBlock(cell), onOff) << game::ToString(type);
        EXPECT_EQ(Block::IsOnOffHazardBlock(Block(1, 2, cell)), onOff) << game::ToString(type);
    }
}

TEST(BlockDataTest, ItemSettersChangeOnlyTheItem) {
    BlockData cell;
    cell.SetType(BlockType::Crate);
    cell.SetSolidLayers(2);
    cell.SetPortal();
    EXPECT_EQ(cell.Item(), BlockItem::Portal);
    cell.SetElevator();
    EXPECT_EQ(cell.Item(), BlockItem::Elevator);
    cell.RemoveItem();
    EXPECT_EQ(cell.Item(), BlockItem::None);
    EXPECT_EQ(cell.Type(), BlockType::Crate);
    EXPECT_EQ(cell.SolidLayers(), 2);
}

TEST(BlockSnapshotTest, SharesFlagsButNotValuesWithItsRecord) {
    BlockData cell;
    cell.SetSolidLayers(2);
    const Block before(4, 7, cell);
    cell.EditMeta().Fluff = true;
    cell.SetSolidLayers(0);
    cell.SetCoin();
    EXPECT_TRUE(before.MetaData()->Fluff);
    EXPECT_EQ(before.SolidLayers(), 2);
    EXPECT_EQ(before.Item(), BlockItem::None);
    EXPECT_EQ(before.X(), 4);
    EXPECT_EQ(before.Y(), 7);
    // A snapshot of a record that had no flag set yet still follows the flags set later.
    BlockData fresh;
    const Block early(0, 0, fresh);
    fresh.EditMeta().PatchPath = true;
    EXPECT_TRUE(early.MetaData()->PatchPath);
}

TEST(BlockSnapshotTest, ViewReadsRecordsAndSnapshotsAlike) {
    BlockData cell;
    cell.SetType(BlockType::Phase);
    cell.SetSolidLayers(1);
    cell.SetTop(true);
    const Block snapshot(0, 0, cell);
    for (const game::IBlock view : {game::IBlock(cell), game::IBlock(snapshot)}) {
        EXPECT_EQ(view.Type(), BlockType::Phase);
        EXPECT_TRUE(view.Solid());
        EXPECT_TRUE(view.Top());
        EXPECT_EQ(view.BaseImageID(), cell.BaseImageID());
    }
}

TEST(ImagePatternTest, RecordsWalkThePatternThreeEntriesAtATimeAndWrap) {
    const ImagePatternGuard guard;
    // 20 entries; each record takes three, so record 7 takes entries 1, 2 and 3 after the wrap.
    std::vector<int> pattern(20);
    for (int i = 0; i < 20; ++i) {
        pattern[static_cast<std::size_t>(i)] = i % 4;
    }
    BlockData::SetImagePattern(pattern);
    std::vector<BlockData> records(8);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const int e1 = pattern[(3 * r) % 20];
        const int e2 = pattern[(3 * r + 1) % 20];
        const int e3 = pattern[(3 * r + 2) % 20];
        EXPECT_EQ(records[r].BaseImageID(), e1 + 1) << r;
        EXPECT_EQ(records[r].TopperImageID(), e2 % 2 + 1) << r;
        EXPECT_EQ(records[r].CrateImageID(), e3 % 3 + 1) << r;
    }
    EXPECT_EQ(BlockData::ImageCursor(), 24 % 20);
    // A grid walks the pattern exactly as the same number of single records would.
    const BlockGrid grid(3, 2);
    EXPECT_EQ(BlockData::ImageCursor(), (24 + 18) % 20);
    EXPECT_EQ(grid.At(0, 0).BaseImageID(), pattern[4] + 1);
    EXPECT_EQ(grid.At(0, 1).BaseImageID(), pattern[7] + 1);
}

TEST(ImagePatternTest, DrawnPatternHasTwentyToThirtyEntriesInRange) {
    const ImagePatternGuard guard;
    int calls = 0;
    BlockData::DrawImagePattern([&calls](int minInclusive, int maxExclusive) {
        ++calls;
        return calls == 1 ? maxExclusive - 1 : minInclusive + calls % (maxExclusive - minInclusive);
    });
    ASSERT_EQ(BlockData::ImagePattern().size(), 30u);
    EXPECT_EQ(calls, 31);
    for (const int entry : BlockData::ImagePattern()) {
        EXPECT_GE(entry, 0);
        EXPECT_LE(entry, 3);
    }
    const BlockData cell;
    EXPECT_GE(cell.BaseImageID(), 1);
    EXPECT_LE(cell.BaseImageID(), 4);
    EXPECT_GE(cell.TopperImageID(), 1);
    EXPECT_LE(cell.TopperImageID(), 2);
    EXPECT_GE(cell.CrateImageID(), 1);
    EXPECT_LE(cell.CrateImageID(), 3);
}

TEST(BlockGridTest, OffGridReadsAreEmptyNotCratesAndWithoutFlags) {
    const BlockGrid grid(300, 60);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 5}, {300, 0}, {0, 60}, {299, -1}}) {
        const BlockData& cell = grid.Read(x, y);
        EXPECT_FALSE(cell.Solid());
        EXPECT_NE(cell.Type(), BlockType::Crate);
        EXPECT_TRUE(cell.OutOfBounds());
        EXPECT_FALSE(cell.Meta().Bonus);
        EXPECT_FALSE(cell.Meta().PatchPath);
        EXPECT_EQ(grid.Find(x, y), nullptr);
    }
    EXPECT_TRUE(grid.Contains(299, 59));
    EXPECT_FALSE(grid.Read(299, 59).OutOfBounds());
}

TEST(BlockGridTest, WritesOffTheGridDoNothing) {
    BlockGrid grid(4, 4);
    BlockData solid;
    solid.SetSolidLayers(1);
    solid.EditMeta().Bonus = true;
    grid.Replace(4, 0, solid);
    grid.Replace(-1, 2, solid);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_FALSE(grid.At(x, y).Solid());
        }
    }
    EXPECT_FALSE(grid.Read(4, 0).Solid());
    EXPECT_FALSE(grid.Read(4, 0).Meta().Bonus);
    grid.Replace(3, 3, solid);
    EXPECT_TRUE(grid.At(3, 3).Solid());
}

TEST(BlockGridTest, ReusedStorageStartsAsFreshRecords) {
    {
        BlockGrid used(10, 10);
        used.At(5, 5).SetSolidLayers(3);
        used.At(5, 5).EditMeta().Fluff = true;
    }
    const BlockGrid again(10, 10);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            EXPECT_FALSE(again.At(x, y).Solid());
            EXPECT_FALSE(again.At(x, y).Meta().Fluff);
        }
    }
}

TEST(MapTest, RoomsHaveNoModuleAreas) {
    const game::Map room(BlockGrid(75, 60), 9, 5);
    EXPECT_TRUE(room.ModuleAreas.Empty());
    EXPECT_EQ(room.PlayerSpawnX, 9);
    EXPECT_EQ(room.Grid.Width(), 75);
}

} // namespace
