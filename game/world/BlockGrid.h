#pragma once

#include "game/world/BlockData.h"

#include <cassert>
#include <vector>

namespace game {

// The grid of one map, [x, y] with y growing upward. Every cell holds its own record. Reads outside the
// grid give the out-of-bounds sentinel (empty, not solid, no flags); nothing outside can be written.
class BlockGrid {
public:
    BlockGrid() = default;
    // Fills column by column (x outer, y inner) with new default records.
    BlockGrid(int width, int height);
    BlockGrid(const BlockGrid& other) = default;
    BlockGrid(BlockGrid&& other) noexcept;
    BlockGrid& operator=(const BlockGrid& other) = default;
    BlockGrid& operator=(BlockGrid&& other) noexcept;
    ~BlockGrid();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    const BlockData& Read(int x, int y) const { return Contains(x, y) ? cells_[Index(x, y)] : OutOfBounds(); }
    bool IsSolid(int x, int y) const { return Read(x, y).Solid(); }

    BlockData* Find(int x, int y) { return Contains(x, y) ? &cells_[Index(x, y)] : nullptr; }
    const BlockData* Find(int x, int y) const { return Contains(x, y) ? &cells_[Index(x, y)] : nullptr; }

    // A cell known to lie inside the grid.
    BlockData& At(int x, int y) {
        assert(Contains(x, y));
        return cells_[Index(x, y)];
    }
    const BlockData& At(int x, int y) const {
        assert(Contains(x, y));
        return cells_[Index(x, y)];
    }

    // Replaces a record whole; nothing happens outside the grid.
    void Replace(int x, int y, BlockData data);

    static const BlockData& OutOfBounds();

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<BlockData> cells_;
};

} // namespace game
