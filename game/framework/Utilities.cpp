#include "game/framework/Utilities.h"

namespace game {

std::string Utilities::FormatTextForCount(unsigned int count, int textLength, bool addX) {
    std::string digits = std::to_string(count);
    if (static_cast<int>(digits.size()) < textLength) {
        digits.insert(0, static_cast<std::size_t>(textLength) - digits.size(), '0');
    }
    return addX ? "x" + digits : digits;
}

} // namespace game
