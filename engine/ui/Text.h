#pragma once

#include <memory>

#include "engine/i18n/LocalizeTarget.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRect.h"

#include <optional>
#include <string>

namespace engine {

class Camera;

// Where a text sits in its rectangle: the nine anchors (upper/middle/lower × left/center/right) and the
// further horizontal forms (justified, flush, geometry-centred) and vertical forms (baseline, midline,
// capline).
struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;

    constexpr bool operator==(const TextAlignment&) const = default;

    static constexpr TextAlignment UpperLeft() { return {HorizontalAlignment::Left, VerticalAlignment::Top}; }
    static constexpr TextAlignment UpperCenter() {
        return {HorizontalAlignment::Center, VerticalAlignment::Top};
    }
    static constexpr TextAlignment UpperRight() {
        return {HorizontalAlignment::Right, VerticalAlignment::Top};
    }
    static constexpr TextAlignment MiddleLeft() {
        return {HorizontalAlignment::Left, VerticalAlignment::Middle};
    }
    static constexpr TextAlignment MiddleCenter() {
        return {HorizontalAlignment::Center, VerticalAlignment::Middle};
    }
    static constexpr TextAlignment MiddleRight() {
        return {HorizontalAlignment::Right, VerticalAlignment::Middle};
    }
    static constexpr TextAlignment LowerLeft() {
        return {HorizontalAlignment::Left, VerticalAlignment::Bottom};
    }
    static constexpr TextAlignment LowerCenter() {
        return {HorizontalAlignment::Center, VerticalAlignment::Bottom};
    }
    static constexpr TextAlignment LowerRight() {
        return {HorizontalAlignment::Right, VerticalAlignment::Bottom};
    }
};

// A link of a text that a point landed on.
struct TextLinkHit {
    std::string id;
    std::string text;
};

// A text drawn in its rectangle: rich-text tags, alignment, wrapping, measuring and link lookup, all with
// the fixed metrics of TextLayout, so sizes are the same headless and on screen.
class Text : public Graphic, public LocalizeTarget {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    const TextAlignment& alignment() const { return alignment_; }
    void SetAlignment(const TextAlignment& alignment) { alignment_ = alignment; }
    bool richText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Extra space between lines, in line heights.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    // The font the front end draws with (a name); it does not change the metrics.
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }

    // The width the text needs without wrapping, and the height it needs wrapped in its rectangle's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size the text needs when it wraps within a width: its widest line and all its lines.
    Vector2 GetPreferredValues(float width) const;
    // The extent of the laid-out text in the rectangle's local space.
    UiRect textBounds() const;
    // The layout as it stands; rebuilt when the text, its settings or its rectangle changed.
    const LaidOutText& Layout() const;
    // Rebuilds the layout now.
    void ForceMeshUpdate();

    // The link under a screen point (read through the text's canvas), or a point in the local space.
    std::optional<TextLinkHit> FindLinkAt(const Vector2& screenPoint) const;
    std::optional<TextLinkHit> FindLinkAtLocal(const Vector2& local) const;
    // The link under a screen point seen through a given camera (none: the point is an overlay's world
    // point), as a press read through its own camera sees it.
    std::optional<TextLinkHit> FindLinkAt(const Vector2& screenPoint, const Camera* camera) const;

    const std::string& LocalizedText() const override { return text_; }
    void SetLocalizedText(std::string text) override { SetText(std::move(text)); }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Text>(*this); }

private:
    TextLayoutSettings Settings() const;

    std::string text_;
    float fontSize_ = 36;
    TextAlignment alignment_;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 0;
    std::string font_;

    struct CacheKey {
        std::string text;
        float fontSize = 0;
        TextAlignment alignment;
        bool richText = true;
        bool wrap = true;
        float lineSpacing = 0;
        UiRect area;
        bool operator==(const CacheKey&) const = default;
    };
    mutable std::optional<CacheKey> cachedKey_;
    mutable LaidOutText cached_;
};

} // namespace engine
