#include "engine/i18n/RightToLeft.h"

#include <vector>

namespace engine {
namespace {

enum class Kind { RightToLeft, LeftToRight, Neutral };

bool IsRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x065F) || (c >= 0x066A && c <= 0x06EF) ||
           (c >= 0x06FA && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

Kind KindOf(char32_t c) {
    if (IsRightToLeftLetter(c)) {
        return Kind::RightToLeft;
    }
    if (IsDigit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c <= 0x024F)) {
        return Kind::LeftToRight;
    }
    return Kind::Neutral;
}

char32_t Mirrored(char32_t c) {
    switch (c) {
    case U'(':
        return U')';
    case U')':
        return U'(';
    case U'[':
        return U']';
    case U']':
        return U'[';
    case U'{':
        return U'}';
    case U'}':
        return U'{';
    case U'<':
        return U'>';
    case U'>':
        return U'<';
    default:
        return c;
    }
}

// UTF-8 to code points; a broken sequence becomes U+FFFD, one per bad byte.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        char32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1F)
                     : length == 3 ? (lead & 0x0F)
                                   : (lead & 0x07);
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next >> 6) == 0x2;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Whether the first strong character from `from` on is left to right (neutrals between two left-to-right
// characters belong to their run).
bool LeftToRightFollows(const std::u32string& line, std::size_t from) {
    for (std::size_t i = from; i < line.size(); ++i) {
        const Kind kind = KindOf(line[i]);
        if (kind != Kind::Neutral) {
            return kind == Kind::LeftToRight;
        }
    }
    return false;
}

std::u32string FixLine(const std::u32string& line) {
    // Pieces in reading order: a left-to-right run as it stands, or one other character.
    std::vector<std::u32string> pieces;
    for (std::size_t i = 0; i < line.size();) {
        if (KindOf(line[i]) != Kind::LeftToRight) {
            pieces.emplace_back(1, Mirrored(line[i]));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && (KindOf(line[end]) == Kind::LeftToRight ||
                                     (KindOf(line[end]) == Kind::Neutral && LeftToRightFollows(line, end)))) {
            ++end;
        }
        pieces.push_back(line.substr(i, end - i));
        i = end;
    }
    std::u32string fixed;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        fixed += *it;
    }
    return fixed;
}

} // namespace

std::string FixRightToLeft(std::string_view text) {
    const std::u32string decoded = Decode(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = decoded.find(U'\n', start);
        const std::u32string line =
            decoded.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        for (const char32_t c : FixLine(line)) {
            Encode(c, out);
        }
        if (end == std::u32string::npos) {
            return out;
        }
        out.push_back('\n');
        start = end + 1;
    }
}

std::string ToArabicIndicDigits(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            Encode(static_cast<char32_t>(0x0660 + (c - '0')), out);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace engine
