#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {
namespace {

Color FromRgba(std::uint32_t rgba) {
    return Color::FromBytes(static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
                            static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

// Canvas space to screen pixels: an overlay's space is the screen; other canvases go through the camera
// that draws them.
struct ScreenMapping {
    const Camera* camera = nullptr;
    Vector2 operator()(const Vector3& world) const {
        return camera == nullptr ? world.xy() : camera->WorldToScreenPoint(world).xy();
    }
};

// What one pass over a sorting canvas fills in.
struct CanvasPass {
    const Canvas& canvas;
    ScreenMapping toScreen;
    std::vector<UiDrawItem>& out;
    std::uint32_t next = 0;

    UiDrawItem Begin(UiDrawKind kind, const GameObject& object) {
        UiDrawItem item;
        item.kind = kind;
        item.name = object.name();
        item.canvas = Ref<const Canvas>(&canvas);
        item.camera = Ref<const Camera>(toScreen.camera);
        item.key = canvas.SortKey(next++);
        return item;
    }
};

Vector2 ToScreen(const ScreenMapping& toScreen, const RectTransform& rect, const Vector2& local) {
    return toScreen(rect.LocalToWorld(local));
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

std::optional<Rect> ClipOf(const GameObject& object, const ScreenMapping& toScreen) {
    std::optional<Rect> clip;
    for (const RectMask2D* mask : object.GetComponentsInParent<RectMask2D>()) {
        const auto* rect = dynamic_cast<const RectTransform*>(&mask->transform());
        if (!mask->enabled() || rect == nullptr) {
            continue;
        }
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& corner : rect->GetWorldCorners()) {
            const Vector2 p = toScreen(corner);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        clip = Intersect(clip, {x0, y0, x1 - x0, y1 - y0});
    }
    return clip;
}

void AddText(const Text& text, const ScreenMapping& canvas, UiDrawItem& item) {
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

void AddGraphic(const Graphic& graphic, CanvasPass& pass) {
    UiDrawItem item = pass.Begin(UiDrawKind::Shape, graphic.gameObject());
    item.graphic = &graphic;
    item.color = graphic.color().WithAlpha(graphic.EffectiveAlpha());
    item.clip = ClipOf(graphic.gameObject(), pass.toScreen);
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        item.kind = UiDrawKind::Text;
        AddText(*text, pass.toScreen, item);
    } else {
        const RectTransform& rect = graphic.rectTransform();
        std::vector<Vector2> shape;
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            item.sprite = image->sprite();
            shape = image->FillShape();
        } else {
            for (const Vector3& corner : rect.GetLocalCorners()) {
                shape.push_back(corner.xy());
            }
        }
        for (const Vector2& point : shape) {
            item.outline.push_back(ToScreen(pass.toScreen, rect, point));
        }
    }
    pass.out.push_back(std::move(item));
}

// A skeleton on a canvas is drawn in the canvas's hierarchy order, not among the world's renderers.
void AddSkeleton(const GameObject& object, CanvasPass& pass) {
    const auto* renderer = object.GetComponent<MeshRenderer>();
    if (renderer == nullptr || !renderer->enabled()) {
        return;
    }
    DrawItem drawn;
    if (!renderer->BuildDrawItem(drawn) || drawn.kind != DrawKind::Skeleton) {
        return;
    }
    UiDrawItem item = pass.Begin(UiDrawKind::Skeleton, object);
    const float alpha = CanvasGroup::EffectiveAlpha(object);
    item.color = drawn.color.WithAlpha(drawn.color.a * alpha);
    item.clip = ClipOf(object, pass.toScreen);
    for (DrawAttachment& part : drawn.attachments) {
        for (Vector3& corner : part.corners) {
            corner = Vector3(pass.toScreen(corner));
        }
        part.color.a *= alpha;
    }
    item.attachments = std::move(drawn.attachments);
    item.tracks = std::move(drawn.tracks);
    pass.out.push_back(std::move(item));
}

void Collect(const GameObject& object, bool isCanvasRoot, CanvasPass& pass) {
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
        if (graphic->enabled() && graphic->DrawsGeometry()) {
            AddGraphic(*graphic, pass);
        }
    }
    AddSkeleton(object, pass);
    for (const Transform* child : object.transform().children()) {
        Collect(child->gameObject(), false, pass);
    }
}

// The cameras that draw a canvas: none for an overlay, its camera in camera mode, every camera that sees
// its layer in world space.
std::vector<const Camera*> CamerasOf(const Canvas& canvas) {
    switch (canvas.EffectiveRenderMode()) {
    case CanvasRenderMode::ScreenSpaceOverlay:
        return {};
    case CanvasRenderMode::ScreenSpaceCamera: {
        const Camera* camera = canvas.rootCanvas().worldCamera();
        return camera != nullptr && camera->isActiveAndEnabled() ? std::vector<const Camera*>{camera}
                                                                 : std::vector<const Camera*>{};
    }
    case CanvasRenderMode::WorldSpace: {
        std::vector<const Camera*> cameras;
        const int layer = canvas.rootCanvas().gameObject().layer();
        for (const Camera* camera : Camera::allCameras()) {
            if (camera->cullingMask().Includes(layer)) {
                cameras.push_back(camera);
            }
        }
        return cameras;
    }
    }
    return {};
}

void AddPanels(std::vector<UiDrawItem>& items) {
    for (StandInPanel& panel : StandInPanels::Visible()) {
        UiDrawItem item;
        item.kind = UiDrawKind::Panel;
        item.name = panel.title;
        item.key = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0,
                    static_cast<std::uint32_t>(items.size())};
        item.panel = std::move(panel);
        items.push_back(std::move(item));
    }
}

} // namespace

std::vector<UiDrawItem> BuildUiDrawList() {
    Canvas::UpdateAll();
    std::vector<Canvas*> canvases = Canvas::SortedForRaycast(); // top first
    std::reverse(canvases.begin(), canvases.end());
    std::vector<UiDrawItem> camera;
    std::vector<UiDrawItem> overlay;
    for (const Canvas* canvas : canvases) {
        if (canvas->DrawsAsOverlay()) {
            CanvasPass pass{*canvas, {}, overlay};
            Collect(canvas->gameObject(), true, pass);
            continue;
        }
        for (const Camera* drawing : CamerasOf(*canvas)) {
            CanvasPass pass{*canvas, {drawing}, camera};
            Collect(canvas->gameObject(), true, pass);
        }
    }
    // By camera in drawing order, then by key among that camera's world items.
    std::vector<Camera*> order = Camera::allCameras();
    const auto rank = [&](const UiDrawItem& item) {
        return std::find(order.begin(), order.end(), item.camera.Get()) - order.begin();
    };
    std::stable_sort(camera.begin(), camera.end(), [&](const UiDrawItem& a, const UiDrawItem& b) {
        const auto ra = rank(a);
        const auto rb = rank(b);
        return ra != rb ? ra < rb : a.key < b.key;
    });
    camera.insert(camera.end(), std::make_move_iterator(overlay.begin()),
                  std::make_move_iterator(overlay.end()));
    AddPanels(camera);
    return camera;
}

} // namespace engine
