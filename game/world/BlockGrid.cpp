#include "game/world/BlockGrid.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace game {

namespace {
// Storage of grids that were dropped, kept for the next grids so that building a world reuses memory the
// process already holds instead of asking the system for fresh pages each time.
class StorageCache {
public:
    StorageCache() { alive = true; }
    ~StorageCache() { alive = false; }
    StorageCache(const StorageCache&) = delete;
    StorageCache& operator=(const StorageCache&) = delete;

    // False once the cache is gone at exit; grids dropped after that free their storage themselves.
    static inline bool alive = false;

    std::vector<BlockData> Take(std::size_t count) {
        const std::lock_guard lock(mutex_);
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (it->capacity() >= count && (best == free_.end() || it->capacity() < best->capacity())) {
                best = it;
            }
        }
        if (best == free_.end()) {
            return {};
        }
        std::vector<BlockData> storage = std::move(*best);
        free_.erase(best);
        return storage;
    }

    void Give(std::vector<BlockData>&& storage) {
        if (storage.capacity() == 0) {
            return;
        }
        storage.clear();
        const std::lock_guard lock(mutex_);
        if (free_.size() < MaxKept) {
            free_.push_back(std::move(storage));
        }
    }

private:
    // A world is a home map and ten rooms; room for two worlds at once.
    static constexpr std::size_t MaxKept = 24;
    std::mutex mutex_;
    std::vector<std::vector<BlockData>> free_;
};

StorageCache& Cache() {
    static StorageCache cache;
    return cache;
}
} // namespace

BlockGrid::BlockGrid(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    cells_ = Cache().Take(count);
    // Index order is column by column, so the records are made x outer, y inner.
    BlockData::AppendNew(cells_, count);
}

BlockGrid::BlockGrid(BlockGrid&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      cells_(std::move(other.cells_)) {
    other.cells_.clear();
}

BlockGrid& BlockGrid::operator=(BlockGrid&& other) noexcept {
    if (this != &other) {
        if (StorageCache::alive) {
            Cache().Give(std::move(cells_));
        }
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        cells_ = std::move(other.cells_);
        other.cells_.clear();
    }
    return *this;
}

BlockGrid::~BlockGrid() {
    Cache().Give(std::move(cells_));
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
