#include "game/world/BlockData.h"

#include <random>

namespace game {

namespace {
std::vector<int>& PatternEntries() {
    static std::vector<int> entries;
    return entries;
}
int& PatternCursor() {
    static int cursor = 0;
    return cursor;
}

const BlockMetaData& NoFlags() {
    static const BlockMetaData none;
    return none;
}

// Used only when start-up did not draw the pattern (a tool or a test): still a cosmetic source.
void DrawFallbackPattern() {
    std::minstd_rand cosmetic(std::random_device{}());
    BlockData::DrawImagePattern([&cosmetic](int minInclusive, int maxExclusive) {
        const auto span = static_cast<unsigned>(maxExclusive - minInclusive);
        return minInclusive + static_cast<int>(cosmetic() % span);
    });
}
} // namespace

BlockData::BlockData() {
    baseImageID_ = NextPatternEntry() + 1;
    topperImageID_ = NextPatternEntry() % 2 + 1;
    crateImageID_ = NextPatternEntry() % 3 + 1;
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
        meta_ = std::make_shared<BlockMetaData>();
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
    PatternEntries() = std::move(entries);
    PatternCursor() = 0;
}

const std::vector<int>& BlockData::ImagePattern() {
    return PatternEntries();
}

int BlockData::ImageCursor() {
    return PatternCursor();
}

int BlockData::NextPatternEntry() {
    auto& entries = PatternEntries();
    if (entries.empty()) {
        DrawFallbackPattern();
    }
    int& cursor = PatternCursor();
    const int entry = entries[static_cast<std::size_t>(cursor)];
    cursor = (cursor + 1) % static_cast<int>(entries.size());
    return entry;
}

} // namespace game
