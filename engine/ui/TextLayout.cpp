#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-3f;

struct RawLine {
    std::vector<std::size_t> characters;
    bool endsParagraph = false;
};

bool IsSpace(const StyledCharacter& c) {
    return c.code == U' ' || c.code == U'\t' || c.code == 0x3000;
}

float Advance(const StyledCharacter& c) {
    return c.size * TextMetrics::kAdvance;
}

float WidthOf(const StyledText& text, const std::vector<std::size_t>& indices) {
    float width = 0;
    for (const std::size_t i : indices) {
        width += Advance(text.characters[i]);
    }
    return width;
}

// The width without trailing spaces.
float TrimmedWidth(const StyledText& text, const std::vector<std::size_t>& indices) {
    std::size_t end = indices.size();
    while (end > 0 && IsSpace(text.characters[indices[end - 1]])) {
        --end;
    }
    float width = 0;
    for (std::size_t i = 0; i < end; ++i) {
        width += Advance(text.characters[indices[i]]);
    }
    return width;
}

class LineBreaker {
public:
    LineBreaker(const StyledText& text, bool wrap, float maxWidth)
        : text_(text), wrap_(wrap), maxWidth_(maxWidth) {}

    std::vector<RawLine> Run() {
        for (std::size_t i = 0; i < text_.characters.size(); ++i) {
            const StyledCharacter& c = text_.characters[i];
            if (c.code == U'\r') {
                continue;
            }
            if (c.code == U'\n') {
                Finish(true);
                continue;
            }
            if (MakeRoomFor(c)) {
                current_.characters.push_back(i);
                width_ += Advance(c);
            }
        }
        Finish(true);
        return std::move(lines_);
    }

private:
    // Breaks lines until the character fits; false when the character is a space spent on the break.
    bool MakeRoomFor(const StyledCharacter& c) {
        while (wrap_ && !current_.characters.empty() && width_ + Advance(c) > maxWidth_ + kEpsilon) {
            if (IsSpace(c)) {
                Finish(false);
                return false;
            }
            if (!MoveLastWordToNewLine()) {
                Finish(false);
            }
        }
        return true;
    }

    bool MoveLastWordToNewLine() {
        auto& chars = current_.characters;
        const auto space = std::find_if(chars.rbegin(), chars.rend(),
                                        [&](std::size_t i) { return IsSpace(text_.characters[i]); });
        if (space == chars.rend()) {
            return false;
        }
        const auto cut = space.base(); // first character after the space
        std::vector<std::size_t> word(cut, chars.end());
        chars.erase(cut, chars.end());
        while (!chars.empty() && IsSpace(text_.characters[chars.back()])) {
            chars.pop_back();
        }
        Finish(false);
        current_.characters = std::move(word);
        width_ = WidthOf(text_, current_.characters);
        return true;
    }

    void Finish(bool endsParagraph) {
        current_.endsParagraph = endsParagraph;
        lines_.push_back(std::move(current_));
        current_ = {};
        width_ = 0;
    }

    const StyledText& text_;
    bool wrap_;
    float maxWidth_;
    std::vector<RawLine> lines_;
    RawLine current_;
    float width_ = 0;
};

float LineHeight(const StyledText& text, const RawLine& line, float baseSize) {
    float size = 0;
    for (const std::size_t i : line.characters) {
        size = std::max(size, text.characters[i].size);
    }
    return (size > 0 ? size : baseSize) * TextMetrics::kLineHeight;
}

float FirstTop(VerticalAlignment alignment, const TextBox& area, float total, float firstLineHeight) {
    const float top = area.y + area.height;
    const float centre = area.y + area.height / 2;
    const float firstSize = firstLineHeight / TextMetrics::kLineHeight;
    switch (alignment) {
    case VerticalAlignment::Top:
        return top;
    case VerticalAlignment::Bottom:
        return area.y + total;
    case VerticalAlignment::Middle:
    case VerticalAlignment::Midline:
        return centre + total / 2;
    case VerticalAlignment::Baseline: // the first baseline on the centre line
        return centre + firstSize * (TextMetrics::kLineHeight - TextMetrics::kDescent);
    case VerticalAlignment::Capline: // the first line's capitals reach up to the centre line
        return centre +
               firstSize * (TextMetrics::kLineHeight - TextMetrics::kDescent - TextMetrics::kCapHeight);
    }
    return top;
}

bool Justifies(HorizontalAlignment alignment, const RawLine& line) {
    return alignment == HorizontalAlignment::Flush ||
           (alignment == HorizontalAlignment::Justified && !line.endsParagraph);
}

// Spaces between the first and the last shown character: where a justified line takes its extra room.
struct InteriorSpaces {
    std::size_t firstShown = 0;
    std::size_t lastShown = 0;
    std::size_t count = 0;

    InteriorSpaces(const StyledText& text, const RawLine& line) {
        firstShown = line.characters.size();
        for (std::size_t k = 0; k < line.characters.size(); ++k) {
            if (!IsSpace(text.characters[line.characters[k]])) {
                firstShown = std::min(firstShown, k);
                lastShown = k;
            }
        }
        for (std::size_t k = firstShown; k < lastShown; ++k) {
            count += IsSpace(text.characters[line.characters[k]]) ? 1 : 0;
        }
    }
    bool Holds(std::size_t k) const { return k > firstShown && k < lastShown; }
};

void PlaceLine(LaidOutText& out, const RawLine& raw, const TextLayoutSettings& settings, const TextBox& area,
               float top, float height) {
    const StyledText& text = out.styled;
    LaidOutLine line;
    line.first = out.characters.size();
    line.count = raw.characters.size();
    line.width = TrimmedWidth(text, raw.characters);
    line.height = height;

    const float extra = area.width - line.width;
    float x = area.x;
    float spaceBonus = 0;
    const InteriorSpaces spaces(text, raw);
    switch (settings.horizontal) {
    case HorizontalAlignment::Right:
        x += extra;
        break;
    case HorizontalAlignment::Center:
    case HorizontalAlignment::GeometryCenter:
        x += extra / 2;
        break;
    case HorizontalAlignment::Justified:
    case HorizontalAlignment::Flush:
        if (Justifies(settings.horizontal, raw) && spaces.count > 0 && extra > 0) {
            spaceBonus = extra / static_cast<float>(spaces.count);
        }
        break;
    case HorizontalAlignment::Left:
        break;
    }
    const float bottom = top - height;
    line.box = {x, bottom, spaceBonus > 0 ? area.width : line.width, height};
    for (std::size_t k = 0; k < raw.characters.size(); ++k) {
        const std::size_t index = raw.characters[k];
        const StyledCharacter& c = text.characters[index];
        float advance = Advance(c);
        if (spaceBonus > 0 && IsSpace(c) && spaces.Holds(k)) {
            advance += spaceBonus;
        }
        out.characters.push_back({index, {x, bottom, advance, height}});
        x += advance;
    }
    out.lines.push_back(line);
}

bool ShowsAnything(const StyledText& text) {
    return std::any_of(text.characters.begin(), text.characters.end(), [](const StyledCharacter& c) {
        return !IsSpace(c) && c.code != U'\n' && c.code != U'\r';
    });
}

void ComputeBounds(LaidOutText& out, const TextBox& area) {
    if (!ShowsAnything(out.styled) || out.lines.empty()) {
        out.bounds = {area.x + area.width / 2, area.y + area.height / 2, 0, 0};
        return;
    }
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const LaidOutLine& line : out.lines) {
        minX = std::min(minX, line.box.x);
        maxX = std::max(maxX, line.box.x + line.box.width);
        minY = std::min(minY, line.box.y);
        maxY = std::max(maxY, line.box.y + line.box.height);
    }
    out.bounds = {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

std::optional<std::size_t> LaidOutText::LinkAt(float x, float y) const {
    for (const LaidOutCharacter& c : characters) {
        const int link = styled.characters[c.index].link;
        if (link >= 0 && c.box.Contains(x, y)) {
            return static_cast<std::size_t>(link);
        }
    }
    return std::nullopt;
}

LaidOutText LayoutText(std::string_view text, const TextLayoutSettings& settings, const TextBox& area) {
    LaidOutText out;
    out.styled = ParseRichText(text, settings.fontSize, settings.richText);
    const std::vector<RawLine> lines = LineBreaker(out.styled, settings.wrap, area.width).Run();

    std::vector<float> heights;
    float total = 0;
    for (const RawLine& line : lines) {
        heights.push_back(LineHeight(out.styled, line, settings.fontSize));
        total += heights.back();
    }
    const float gap = settings.lineSpacing * settings.fontSize * TextMetrics::kLineHeight;
    total += gap * static_cast<float>(lines.size() - 1);

    float top = FirstTop(settings.vertical, area, total, heights.front());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PlaceLine(out, lines[i], settings, area, top, heights[i]);
        out.contentWidth = std::max(out.contentWidth, out.lines.back().width);
        top -= heights[i] + gap;
    }
    out.contentHeight = total;
    ComputeBounds(out, area);
    return out;
}

float PreferredTextWidth(std::string_view text, const TextLayoutSettings& settings) {
    TextLayoutSettings oneLine = settings;
    oneLine.wrap = false;
    return LayoutText(text, oneLine, {}).contentWidth;
}

float PreferredTextHeight(std::string_view text, const TextLayoutSettings& settings, float width) {
    return LayoutText(text, settings, {0, 0, width, 0}).contentHeight;
}

} // namespace engine
