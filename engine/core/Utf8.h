#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The byte offset of the first sequence that is not well-formed UTF-8 (a stray or missing continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF), or none when the whole text is well formed.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return !FindInvalidUtf8(text).has_value();
}

} // namespace engine
