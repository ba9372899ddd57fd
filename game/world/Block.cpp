#include "game/world/Block.h"

namespace game {

Block::Block(int x, int y, BlockData& data)
    : x_(x), y_(y), type_(data.Type()), breakable_(data.Breakable()), solidLayers_(data.SolidLayers()),
      baseImageID_(data.BaseImageID()), topperImageID_(data.TopperImageID()),
      crateImageID_(data.CrateImageID()), top_(data.Top()), outOfBounds_(data.OutOfBounds()),
      item_(data.Item()), meta_(data.SharedMetaData()) {}

} // namespace game
