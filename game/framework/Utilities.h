#pragma once

#include <string>

namespace game {

// Small shared utilities.
class Utilities {
public:
    // The digits of count padded with "0" on the left to textLength characters (never cut), with "x" in
    // front when addX is set: 7, 3, true gives "x007".
    static std::string FormatTextForCount(unsigned int count, int textLength, bool addX);
};

} // namespace game
