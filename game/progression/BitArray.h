#pragma once

#include <cstdint>
#include <vector>

namespace game {

// A fixed-length set of bits, stored as 32-bit words like the standard bit-array record of the profile.
// The length is kept as given (a loaded set keeps the length it was saved with): reading a position past
// the length, or a negative one, gives false.
class BitArray {
public:
    BitArray() = default;
    explicit BitArray(int length, bool value = false);

    // A set rebuilt from stored words; bits at or past the length are ignored.
    static BitArray FromWords(std::vector<std::int32_t> words, int length);

    int Length() const { return length_; }
    const std::vector<std::int32_t>& Words() const { return words_; }

    bool Get(int index) const;
    // Setting a bit past the length grows the set to hold it, so a grant to a short loaded set is kept;
    // clearing a bit past the length changes nothing. A negative position is ignored.
    void Set(int index, bool value);
    // The number of set bits.
    int Count() const;

    bool operator==(const BitArray& other) const = default;

private:
    void Resize(int length);

    std::vector<std::int32_t> words_;
    int length_ = 0;
};

} // namespace game
