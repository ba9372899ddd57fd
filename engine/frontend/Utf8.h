#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::frontend {

// The characters of a UTF-8 text, one string each; a broken byte stands alone, so nothing is lost.
std::vector<std::string> SplitUtf8(std::string_view text);

} // namespace engine::frontend
