#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Color FromRgba(std::uint32_t rgba) {
    return Color::FromBytes(static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
                            static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

Vector2 ToScreen(const Canvas& canvas, const RectTransform& rect, const Vector2& local) {
    return canvas.WorldToScreen(rect.LocalToWorld(local));
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    const float x0 = std::max(a->xMin(), b.xMin());
    const float y0 = std::max(a->yMin(), b.yMin());
    const float x1 = std::min(a->xMax(), b.xMax());
    const float y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::optional<Rect> ClipOf(const Graphic& graphic, const Canvas& canvas) {
    std::optional<Rect> clip;
    for (const RectMask2D* mask : graphic.GetComponentsInParent<RectMask2D>()) {
        const auto* rect = dynamic_cast<const RectTransform*>(&mask->transform());
        if (!mask->enabled() || rect == nullptr) {
            continue;
        }
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& corner : rect->GetWorldCorners()) {
            const Vector2 p = canvas.WorldToScreen(corner);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        clip = Intersect(clip, {x0, y0, x1 - x0, y1 - y0});
    }
    return clip;
}

void AddText(const Text& text, const Canvas& canvas, UiDrawItem& item) {
    const RectTransform& rect = text.rectTransform();
    const LaidOutText& layout = text.Layout();
    // Pixels per canvas unit along the text's own vertical axis.
    const Vector2 up = ToScreen(canvas, rect, {0, 1}) - ToScreen(canvas, rect, {0, 0});
    const float pixelsPerUnit = up.magnitude();
    item.font = text.font();
    for (const LaidOutCharacter& placed : layout.characters) {
        const StyledCharacter& c = layout.styled.characters[placed.index];
        if (c.code == U' ') {
            continue;
        }
        UiGlyph glyph;
        glyph.utf8 = c.utf8;
        const TextBox& b = placed.box;
        glyph.corners[0] = ToScreen(canvas, rect, {b.x, b.y});
        glyph.corners[1] = ToScreen(canvas, rect, {b.x, b.y + b.height});
        glyph.corners[2] = ToScreen(canvas, rect, {b.x + b.width, b.y + b.height});
        glyph.corners[3] = ToScreen(canvas, rect, {b.x + b.width, b.y});
        glyph.pixelSize = c.size * pixelsPerUnit;
        glyph.color = c.colorRgba ? FromRgba(*c.colorRgba) * item.color : item.color;
        glyph.bold = c.bold;
        glyph.italic = c.italic;
        item.glyphs.push_back(std::move(glyph));
    }
}

void Collect(const GameObject& object, bool isCanvasRoot, const Canvas& canvas,
             std::vector<UiDrawItem>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (!isCanvasRoot) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested != nullptr && nested->enabled() && nested->overrideSorting()) {
            return; // drawn with its own sorting
        }
    }
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled() || !graphic->DrawsGeometry()) {
            continue;
        }
        UiDrawItem item;
        item.graphic = graphic;
        item.color = graphic->color().WithAlpha(graphic->EffectiveAlpha());
        item.clip = ClipOf(*graphic, canvas);
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            item.kind = UiDrawKind::Text;
            AddText(*text, canvas, item);
        } else {
            const RectTransform& rect = graphic->rectTransform();
            std::vector<Vector2> shape;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                item.sprite = image->sprite();
                shape = image->FillShape();
            } else {
                for (const Vector3& corner : rect.GetLocalCorners()) {
                    shape.push_back(corner.xy());
                }
            }
            for (const Vector2& point : shape) {
                item.outline.push_back(ToScreen(canvas, rect, point));
            }
        }
        out.push_back(std::move(item));
    }
    for (const Transform* child : object.transform().children()) {
        Collect(child->gameObject(), false, canvas, out);
    }
}

} // namespace

std::vector<UiDrawItem> BuildUiDrawList() {
    Canvas::UpdateAll();
    std::vector<Canvas*> canvases = Canvas::SortedForRaycast(); // top first
    std::reverse(canvases.begin(), canvases.end());
    std::vector<UiDrawItem> items;
    for (const Canvas* canvas : canvases) {
        Collect(canvas->gameObject(), true, *canvas, items);
    }
    return items;
}

} // namespace engine
