#include "game/progression/BitArray.h"

#include <utility>

namespace game {

namespace {

std::size_t WordsFor(int length) {
    return length <= 0 ? 0 : (static_cast<std::size_t>(length) + 31) / 32;
}

std::uint32_t Mask(int index) {
    return std::uint32_t{1} << (index % 32);
}

} // namespace

BitArray::BitArray(int length, bool value) {
    Resize(length);
    if (value) {
        for (int i = 0; i < length_; ++i) {
            Set(i, true);
        }
    }
}

BitArray BitArray::FromWords(std::vector<std::int32_t> words, int length) {
    BitArray bits;
    bits.words_ = std::move(words);
    bits.Resize(length);
    return bits;
}

bool BitArray::Get(int index) const {
    if (index < 0 || index >= length_) {
        return false;
    }
    const auto word = static_cast<std::uint32_t>(words_[static_cast<std::size_t>(index / 32)]);
    return (word & Mask(index)) != 0;
}

void BitArray::Set(int index, bool value) {
    if (index < 0) {
        return;
    }
    if (index >= length_) {
        if (!value) {
            return;
        }
        Resize(index + 1);
    }
    auto& word = words_[static_cast<std::size_t>(index / 32)];
    auto bits = static_cast<std::uint32_t>(word);
    bits = value ? (bits | Mask(index)) : (bits & ~Mask(index));
    word = static_cast<std::int32_t>(bits);
}

int BitArray::Count() const {
    int count = 0;
    for (int i = 0; i < length_; ++i) {
        count += Get(i) ? 1 : 0;
    }
    return count;
}

void BitArray::Resize(int length) {
    length_ = length < 0 ? 0 : length;
    words_.resize(WordsFor(length_), 0);
    // Bits past the length are kept clear, so growing the set later never reveals stale bits.
    const int tail = length_ % 32;
    if (tail != 0) {
        auto& last = words_.back();
        const auto keep = (std::uint32_t{1} << tail) - 1;
        last = static_cast<std::int32_t>(static_cast<std::uint32_t>(last) & keep);
    }
}

} // namespace game
