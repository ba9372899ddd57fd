#include "game/world/BlockData.h"

#include "engine/core/Random.h"

#include <array>

namespace game {

namespace {
const BlockMetaData& NoFlags() {
    static const BlockMetaData none;
    return none;
}

// Flag records are handed out from chunks, so that the thousands a world needs cost a few allocations; a
// chunk lives as long as any record or snapshot still shares one of its flag records.
struct MetaDataChunk {
    static constexpr std::size_t Size = 256;
    std::array<BlockMetaData, Size> slots;
};

std::shared_ptr<BlockMetaData> NewMetaData() {
    thread_local std::shared_ptr<MetaDataChunk> chunk;
    thread_local std::size_t used = MetaDataChunk::Size;
    if (used == MetaDataChunk::Size) {
        chunk = std::make_shared<MetaDataChunk>();
        used = 0;
    }
    return std::shared_ptr<BlockMetaData>(chunk, &chunk->slots[used++]);
}

} // namespace

// The first record of the process draws the pattern, from the engine's cosmetic source.
void BlockData::DrawFallbackPattern() {
    DrawImagePattern(
        [](int minInclusive, int maxExclusive) { return engine::Random::Range(minInclusive, maxExclusive); });
}

BlockData::BlockData(bool /*outOfBounds*/) : breakable_(false), outOfBounds_(true), noMetaData_(true) {}

const BlockMetaData* BlockData::MetaData() const {
    if (noMetaData_) {
        return nullptr;
    }
    return meta_ ? meta_.get() : &NoFlags();
}

const BlockMetaData& BlockData::Meta() const {
    return meta_ ? *meta_ : NoFlags();
}

BlockMetaData& BlockData::EditMeta() {
    if (!meta_) {
        meta_ = NewMetaData();
    }
    return *meta_;
}

std::shared_ptr<BlockMetaData> BlockData::SharedMetaData() {
    if (noMetaData_) {
        return nullptr;
    }
    EditMeta();
    return meta_;
}

void BlockData::SetMetaData(std::shared_ptr<BlockMetaData> value) {
    noMetaData_ = value == nullptr;
    meta_ = std::move(value);
}

bool BlockData::IsOnOffHazardBlock(const IBlock& block) {
    return block.Type() == BlockType::BrittleBlock || block.Type() == BlockType::Phase;
}

void BlockData::DrawImagePattern(const RangeDraw& draw) {
    const int length = draw(20, 31);
    std::vector<int> entries;
    entries.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        entries.push_back(draw(0, 4));
    }
    SetImagePattern(std::move(entries));
}

void BlockData::SetImagePattern(std::vector<int> entries) {
    idPreCount = std::move(entries);
    idIndex = 0;
    idImages.clear();
    const std::size_t length = idPreCount.size();
    for (std::size_t i = 0; i < length; ++i) {
        idImages.push_back({idPreCount[i] + 1, static_cast<std::int8_t>(idPreCount[(i + 1) % length] % 2 + 1),
                            static_cast<std::int8_t>(idPreCount[(i + 2) % length] % 3 + 1)});
    }
}

void BlockData::AppendNew(std::vector<BlockData>& cells, std::size_t count) {
    if (idImages.empty()) {
        DrawFallbackPattern();
    }
    // A local cursor lets the compiler keep it in a register while the records are written.
    const PatternImages* images = idImages.data();
    const int length = static_cast<int>(idImages.size());
    int cursor = idIndex;
    cells.reserve(cells.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        cells.emplace_back(PatternTag{}, images[cursor]);
        cursor += 3;
        if (cursor >= length) {
            cursor %= length;
        }
    }
    idIndex = cursor;
}

const std::vector<int>& BlockData::ImagePattern() {
    return idPreCount;
}

int BlockData::ImageCursor() {
    return idIndex;
}

} // namespace game
