#include "game/world/BlockGrid.h"

namespace game {

BlockGrid::BlockGrid(int width, int height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {
    cells_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            cells_.emplace_back();
        }
    }
}

void BlockGrid::Replace(int x, int y, BlockData data) {
    if (BlockData* cell = Find(x, y)) {
        *cell = std::move(data);
    }
}

const BlockData& BlockGrid::OutOfBounds() {
    static const BlockData sentinel(true);
    return sentinel;
}

} // namespace game
