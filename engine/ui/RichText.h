#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One visible character of a text with the style its tags gave it.
struct StyledCharacter {
    std::string utf8;  // the character's bytes
    char32_t code = 0; // its code point
    float size = 0;    // font size
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> colorRgba; // 0xRRGGBBAA from a colour tag; none for the text's own colour
    int link = -1;                          // index into StyledText::links, or −1
};

struct TextLinkSpan {
    std::string id;
    std::string text; // the visible text inside the link
};

struct StyledText {
    std::vector<StyledCharacter> characters;
    std::vector<TextLinkSpan> links;
    std::string visibleText;
};

// Splits a text into styled characters. With `richText` the tags <b>, <i>, <color=#RRGGBB[AA]|#RGB|name>,
// <size=N|N%|+N|-N>, <link="id"> and their closing forms style the characters and are not shown; anything
// else that looks like a tag is shown as written. Without `richText` every character is shown.
StyledText ParseRichText(std::string_view text, float fontSize, bool richText = true);

// A colour written in a tag: "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic name ("red", "white", ...).
std::optional<std::uint32_t> ParseTagColor(std::string_view value);

} // namespace engine
