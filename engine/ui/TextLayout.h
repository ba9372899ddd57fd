#pragma once

#include "engine/ui/RichText.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Fixed metrics, so that every layout is the same on every machine: each character advances a fixed part
// of its size and a line is a fixed multiple of the largest size on it. A front end may draw with a real
// font inside these boxes.
struct TextMetrics {
    static constexpr float kAdvance = 0.6f;    // × size, per character
    static constexpr float kLineHeight = 1.2f; // × size
    static constexpr float kDescent = 0.2f;    // × size, from the line's bottom to its baseline
    static constexpr float kCapHeight = 0.7f;  // × size, from the baseline to the top of capitals
};

enum class HorizontalAlignment { Left, Center, Right, Justified, Flush, GeometryCenter };
enum class VerticalAlignment { Top, Middle, Bottom, Baseline, Midline, Capline };

// A box in the text's own space (y grows upward).
struct TextBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

struct TextLayoutSettings {
    float fontSize = 36;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = true;
    bool richText = true;
    // Extra space between lines, in units of the line height.
    float lineSpacing = 0;
};

struct LaidOutCharacter {
    std::size_t index = 0; // into StyledText::characters
    TextBox box;           // its advance box, the full height of its line
    bool visible = true;   // false for spaces dropped at a wrap
};

struct LaidOutLine {
    std::size_t first = 0; // first character of the line (into LaidOutText::characters)
    std::size_t count = 0;
    float width = 0; // without trailing spaces
    float height = 0;
    TextBox box; // the line's occupied extent
};

struct LaidOutText {
    StyledText styled;
    std::vector<LaidOutCharacter> characters;
    std::vector<LaidOutLine> lines;
    // The extent of the laid-out text (zero-sized at the area's centre when nothing is shown).
    TextBox bounds;
    // The width the widest line needs and the height all lines need.
    float contentWidth = 0;
    float contentHeight = 0;

    // The link whose characters hold this point (in the text's space); none between links.
    std::optional<std::size_t> LinkAt(float x, float y) const;
};

// Lays a text out in an area (lower left corner and size, in the text's space). Without `wrap` lines break
// only at line feeds; with it they also break at spaces, and a word wider than the area breaks anywhere.
LaidOutText LayoutText(std::string_view text, const TextLayoutSettings& settings, const TextBox& area);

// The width the text needs on one line per paragraph, and the height it needs when wrapped within a width.
float PreferredTextWidth(std::string_view text, const TextLayoutSettings& settings);
float PreferredTextHeight(std::string_view text, const TextLayoutSettings& settings, float width);

} // namespace engine
