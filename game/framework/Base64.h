#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Base64 with the standard alphabet, "=" padding and no line breaks.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Only the canonical form decodes: a length that is a multiple of four, alphabet characters, at most two
    // "=" at the very end and unused low bits zero. Anything else is none.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

} // namespace game
