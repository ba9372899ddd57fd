#include "engine/ui/RichText.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// The length of the UTF-8 sequence starting with `lead`; a stray byte counts as one character.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

char32_t Decode(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) {
        return lead;
    }
    char32_t code = lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return code;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseSize(std::string_view value, float current, float base) {
    value = Unquote(value);
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.back() == '%') {
        const auto percent = ParseNumber(value.substr(0, value.size() - 1));
        return percent ? std::optional<float>(base * *percent / 100) : std::nullopt;
    }
    if (value.front() == '+' || value.front() == '-') {
        const auto delta = ParseNumber(value.substr(1));
        if (!delta) {
            return std::nullopt;
        }
        return std::max(0.0f, current + (value.front() == '+' ? *delta : -*delta));
    }
    const auto absolute = ParseNumber(value);
    return absolute && *absolute >= 0 ? absolute : std::nullopt;
}

// Sizes beyond this (or infinite ones) would make layouts of absurd extent; they are held at it.
constexpr float MaxRichTextSize = 1000.0f;

float ClampSize(float size) {
    if (size <= MaxRichTextSize) {
        return std::max(size, 0.0f);
    }
    Log::Warning(Format("Rich text size {0} is held at {1}", size, MaxRichTextSize));
    return MaxRichTextSize;
}

class Parser {
public:
    Parser(float fontSize, StyledText& out) : base_(fontSize), out_(out) { sizes_.push_back(fontSize); }

    // Applies a tag (the text between "<" and ">"); false when it is no tag we know.
    bool ApplyTag(std::string_view tag) {
        const std::size_t equals = tag.find('=');
        const std::string name = Lower(tag.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : tag.substr(equals + 1);
        if (equals == std::string_view::npos) {
            return ApplyPlain(name);
        }
        if (name == "color") {
            const auto color = ParseTagColor(Unquote(value));
            if (!color) {
                return false;
            }
            colors_.push_back(*color);
            return true;
        }
        if (name == "size") {
            const auto size = ParseSize(value, sizes_.back(), base_);
            if (!size || std::isnan(*size)) {
                return false;
            }
            sizes_.push_back(ClampSize(*size));
            return true;
        }
        if (name == "link") {
            out_.links.push_back({std::string(Unquote(value)), {}});
            link_ = static_cast<int>(out_.links.size()) - 1;
            return true;
        }
        return false;
    }

    void AddCharacter(std::string_view bytes) {
        StyledCharacter c;
        c.utf8 = std::string(bytes);
        c.code = Decode(bytes);
        c.size = sizes_.back();
        c.bold = bold_ > 0;
        c.italic = italic_ > 0;
        if (!colors_.empty()) {
            c.colorRgba = colors_.back();
        }
        c.link = link_;
        if (link_ >= 0) {
            out_.links[static_cast<std::size_t>(link_)].text += bytes;
        }
        out_.visibleText += bytes;
        out_.characters.push_back(std::move(c));
    }

private:
    bool ApplyPlain(const std::string& name) {
        if (name == "b") {
            ++bold_;
        } else if (name == "/b") {
            bold_ = std::max(0, bold_ - 1);
        } else if (name == "i") {
            ++italic_;
        } else if (name == "/i") {
            italic_ = std::max(0, italic_ - 1);
        } else if (name == "/color") {
            if (!colors_.empty()) {
                colors_.pop_back();
            }
        } else if (name == "/size") {
            if (sizes_.size() > 1) {
                sizes_.pop_back();
            }
        } else if (name == "/link") {
            link_ = -1;
        } else {
            return false;
        }
        return true;
    }

    float base_;
    StyledText& out_;
    std::vector<std::uint32_t> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
    int link_ = -1;
};

} // namespace

std::optional<std::uint32_t> ParseTagColor(std::string_view value) {
    static const std::pair<std::string_view, std::uint32_t> named[] = {
        {"white", 0xFFFFFFFF}, {"black", 0x000000FF},  {"red", 0xFF0000FF},    {"green", 0x00FF00FF},
        {"blue", 0x0000FFFF},  {"yellow", 0xFFFF00FF}, {"orange", 0xFFA500FF}, {"purple", 0xA020F0FF},
    };
    const std::string lower = Lower(value);
    for (const auto& [name, rgba] : named) {
        if (lower == name) {
            return rgba;
        }
    }
    if (lower.size() < 2 || lower.front() != '#') {
        return std::nullopt;
    }
    std::string digits = lower.substr(1);
    if (digits.size() == 3) {
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    if (digits.size() == 6) {
        digits += "ff";
    }
    std::uint32_t rgba = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgba, 16);
    if (digits.size() != 8 || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return rgba;
}

StyledText ParseRichText(std::string_view text, float fontSize, bool richText) {
    StyledText out;
    Parser parser(fontSize, out);
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && parser.ApplyTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        parser.AddCharacter(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace engine
