/*
 * Measures a text and fits this object's rectangle to it, polling each frame rather than being
 * told of changes. Update compares the text and the rectangle's size with those stored by the last
 * Resize, and Resize stores both again. The four limit methods are virtual and feed its clamp.
 */
#include "game/ui/TextSizer.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

// Bounds that cross (a minimum above the maximum) give the maximum rather than undefined results.
float ClampTo(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

} // namespace

bool TextSizer::Controls(Mode axis) const {
    return (static_cast<std::int32_t>(controlAxes) & static_cast<std::int32_t>(axis)) != 0;
}

engine::RectTransform& TextSizer::rectTransform() const {
    return engine::EnsureRectTransform(gameObject());
}

// For an axis that is not controlled, both limits are the current size less the padding, so the
// clamp can only give that size back: 300 wide with padding 20 gives 280, then 300 again.
float TextSizer::MinX() const {
    return Controls(Mode::Horizontal) ? minSize.x : rectTransform().size().x - padding.x;
}

float TextSizer::MaxX() const {
    return Controls(Mode::Horizontal) ? maxSize.x : rectTransform().size().x - padding.x;
}

float TextSizer::MinY() const {
    return Controls(Mode::Vertical) ? minSize.y : rectTransform().size().y - padding.y;
}

float TextSizer::MaxY() const {
    return Controls(Mode::Vertical) ? maxSize.y : rectTransform().size().y - padding.y;
}

void TextSizer::Update() {
    const bool textChanged = text && text->text() != lastText;
    // Without a text, Resize returns before storing anything, so a requested refresh stays
    // pending.
    if (textChanged || rectTransform().size() != lastSize || forceRefresh) {
        Resize();
    }
}

engine::Routine TextSizer::ResizeAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    Resize();
}

void TextSizer::Resize() {
    if (!text) {
        return;
    }
    lastText = text->text();
    // The bounds are read next and must describe the current text.
    text->ForceMeshUpdate();
    const engine::Vector2 bounds = text->textBounds().size();
    const engine::Vector2 size{ClampTo(bounds.x, MinX(), MaxX()) + padding.x,
                               ClampTo(bounds.y, MinY(), MaxY()) + padding.y};
    engine::RectTransform& rect = rectTransform();
    if (Controls(Mode::Horizontal)) {
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
    }
    if (Controls(Mode::Vertical)) {
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
    }
    // Read back after the change, so the next Update does not take this resize for a new one.
    lastSize = rect.size();
    forceRefresh = false;
    if (SnapPosition) {
        rect.SetPosition(text->rectTransform().position());
    }
}

} // namespace game
