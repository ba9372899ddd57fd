#include "engine/ui/Text.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings settings;
    settings.fontSize = fontSize_;
    settings.horizontal = alignment_.horizontal;
    settings.vertical = alignment_.vertical;
    settings.wrap = wrap_;
    settings.richText = richText_;
    settings.lineSpacing = lineSpacing_;
    return settings;
}

const LaidOutText& Text::Layout() const {
    const UiRect area = rectTransform().rect();
    CacheKey key{text_, fontSize_, alignment_, richText_, wrap_, lineSpacing_, area};
    if (!cachedKey_ || !(*cachedKey_ == key)) {
        cached_ = LayoutText(text_, Settings(), {area.x, area.y, area.width, area.height});
        cachedKey_ = std::move(key);
    }
    return cached_;
}

void Text::ForceMeshUpdate() {
    cachedKey_.reset();
    Layout();
}

float Text::preferredWidth() const {
    return PreferredTextWidth(text_, Settings());
}

float Text::preferredHeight() const {
    return PreferredTextHeight(text_, Settings(), wrap_ ? rectTransform().rect().width : 0);
}

Vector2 Text::GetPreferredValues(float width) const {
    const LaidOutText layout = LayoutText(text_, Settings(), {0, 0, width, 0});
    return {layout.contentWidth, layout.contentHeight};
}

UiRect Text::textBounds() const {
    const TextBox& box = Layout().bounds;
    return {box.x, box.y, box.width, box.height};
}

std::optional<TextLinkHit> Text::FindLinkAtLocal(const Vector2& local) const {
    const LaidOutText& layout = Layout();
    const auto link = layout.LinkAt(local.x, local.y);
    if (!link) {
        return std::nullopt;
    }
    const TextLinkSpan& span = layout.styled.links[*link];
    return TextLinkHit{span.id, span.text};
}

std::optional<TextLinkHit> Text::FindLinkAt(const Vector2& screenPoint) const {
    const Canvas* owner = canvas();
    if (owner == nullptr) {
        return std::nullopt;
    }
    return FindLinkAtLocal(rectTransform().WorldToLocal(owner->ScreenToWorld(screenPoint)));
}

std::optional<TextLinkHit> Text::FindLinkAt(const Vector2& screenPoint, const Camera* camera) const {
    const RectTransform& rect = rectTransform();
    if (camera == nullptr) {
        return FindLinkAtLocal(rect.WorldToLocal(Vector3{screenPoint.x, screenPoint.y, 0}));
    }
    // Onto the text's own plane, wherever it lies in front of the camera.
    const float distance = rect.position().z - camera->transform().position().z;
    return FindLinkAtLocal(rect.WorldToLocal(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, distance})));
}

} // namespace engine
