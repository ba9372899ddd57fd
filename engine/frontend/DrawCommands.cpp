/*
 * Turns a RenderFrame into a flat list of clip, fill, triangle, rectangle and glyph commands in
 * window pixels, to be painted in list order. Build draws the cameras one after another, then the
 * overlay interface items, so those lie on top. Shapes, marks, lines and panels break down into
 * Quad, Polygon and Segment, which end in Triangle or UprightRect; characters end in Glyph. The
 * view, the target list and the current clip are members set up by Build, and the drawing methods
 * rely on them. World and screen coordinates have y going up, window coordinates have y going
 * down.
 */
#include "engine/frontend/DrawCommands.h"

#include "engine/frontend/Utf8.h"
#include "engine/render/SpriteCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine::frontend {
namespace {

// Edge count of a round interface image, whatever its size; world shapes and skeleton parts choose
// theirs by radius with SegmentsFor.
constexpr int kCircleSegments = 24;

// Enough edges for a circle of that radius in pixels to look round, and no more: renderers pay per triangle.
int SegmentsFor(float radiusPixels) {
    // A radius of 30 pixels gives 30 / 3 + 6 = 16 edges. Below 3 pixels the result stays at 6, and
    // from 126 pixels on it is held at 48.
    return std::clamp(static_cast<int>(radiusPixels / 3) + 6, 6, 48);
}
constexpr float kOutlineFraction = 0.07f; // of the shorter side
// In world units: a screen-sized backdrop keeps a thin rim instead of a wide dark frame.
constexpr float kMaxOutline = 16.0f;
// Fixed text metrics, the same the engine lays texts out with.
constexpr float kAdvance = 0.6f;
// With kAdvance this makes the cell of one character: at font size 10 it is 6 wide and 12 high.
constexpr float kLineHeight = 1.2f;

// Clamps before scaling, so channels over 1 cannot wrap round in the byte. It rounds to nearest,
// so an alpha of 0.999 becomes 255 and counts as opaque in Triangle and Polygon.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Alpha is kept, so a rim or mark fades together with the shape it belongs to.
Color Darker(const Color& color) {
    return {color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a};
}

// The blend towards white would also move alpha, so the original alpha is put back afterwards.
Color Lighter(const Color& color) {
    return Color::Lerp(color, Color::White(), 0.5f).WithAlpha(color.a);
}

// A renderer whose material says "_Blink" 1 is drawn lit, the way the blink look brightens it.
bool IsLit(const engine::DrawItem& item) {
    return item.MaterialFloat("_Blink") >= 0.5f;
}

// A channel of 0.2 becomes 0.2 + 0.8 * 0.65 = 0.72. As in Lighter, alpha is restored after the
// blend.
Color Lit(const Color& color) {
    return Color::Lerp(color, Color::White(), 0.65f).WithAlpha(color.a);
}

// A point of a unit shape ([-0.5, 0.5] on both axes) placed like the item: flipped, sized, turned, moved.
struct ItemFrame {
    Vector3 position;
    Vector2 size;
    float cosine = 1;
    float sine = 0;
    float flipX = 1;
    float flipY = 1;

    // Takes the rotation in degrees and works out sine and cosine once, because a single shape
    // maps dozens of points through the same frame.
    explicit ItemFrame(const engine::DrawItem& item)
        : position(item.position), size(item.size), flipX(item.flipX ? -1.0f : 1.0f),
          flipY(item.flipY ? -1.0f : 1.0f) {
        const float radians = item.rotation * std::numbers::pi_v<float> / 180.0f;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    // Flip and size come before the turn, so the shape turns about its own centre without
    // shearing. With size 4 by 2, a rotation of 90 and position (10, 10), the point (0.5, 0)
    // becomes (2, 0) and lands on (10, 12). Inputs beyond 0.5 are fine and land outside the shape.
    Vector3 operator()(float u, float v) const {
        const float x = u * size.x * flipX;
        const float y = v * size.y * flipY;
        return {position.x + x * cosine - y * sine, position.y + x * sine + y * cosine, position.z};
    }
};

} // namespace

// Clears the list before anything else, so an empty letter box yields an empty list and not the
// commands of the frame before.
void FrameDrawer::Build(const RenderFrame& frame, const ViewMapping& view, DrawCommandList& list) {
    list.Clear();
    view_ = view;
    list_ = &list;
    if (view.box().empty()) {
        return; // nothing of the game fits in the window
    }
    const LetterBox& box = view.box();
    // Forgets the clip of the last Build. Together with the empty list this makes the next call
    // emit a clip command, so the list opens with the letter box as its clip.
    currentClip_ = {};
    Clip({box.x, box.y, box.width, box.height});
    // Cameras also receive the interface items, because a camera's steps can refer to them by
    // index to draw them between world items.
    for (const CameraFrame& camera : frame.cameras) {
        DrawCamera(camera, frame.ui);
    }
    for (const UiDrawItem& item : frame.ui) {
        // Items that are not overlays are left to the camera steps that name them; drawing them
        // here too would paint them twice.
        if (item.overlay()) {
            DrawUi(item);
        }
    }
    list_ = nullptr;
}

// Cuts the rectangle to the letter box and records it as the current clip. Since a clip command
// ends the running batch of triangles or rectangles, one that changes nothing is dropped.
void FrameDrawer::Clip(const WindowRect& rect) {
    const LetterBox& box = view_.box();
    // Never outside the letter box.
    const int x0 = std::max(rect.x, box.x);
    const int y0 = std::max(rect.y, box.y);
    const int x1 = std::min(rect.x + rect.width, box.x + box.width);
    const int y1 = std::min(rect.y + rect.height, box.y + box.height);
    // A rectangle wholly outside the box gets a size of zero instead of a negative one: x from 0
    // to 50 against a box starting at 100 gives x0 = 100, x1 = 50 and width 0.
    const WindowRect clipped{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // The empty list is tested as well, because a new list needs its first clip command even when
    // the rectangle equals the remembered one.
    if (clipped == currentClip_ && !list_->commands.empty()) {
        return;
    }
    currentClip_ = clipped;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Clip;
    command.rect = clipped;
    list_->commands.push_back(std::move(command));
}

// Clips to the camera's area, clears it if asked, then plays the camera's steps in order, which
// mix world items with interface items.
void FrameDrawer::DrawCamera(const CameraFrame& camera, const std::vector<UiDrawItem>& ui) {
    const Rect& pixels = camera.projection.pixelRect;
    // The screen's y goes up and the window's goes down, so the top left corner in the window
    // comes from yMax and the bottom right one from yMin.
    const Vector2 topLeft = ScreenToWindow({pixels.xMin(), pixels.yMax()});
    const Vector2 bottomRight = ScreenToWindow({pixels.xMax(), pixels.yMin()});
    // The size is measured from the floored corner, so partly covered pixels are included: from
    // 10.6 to 20.2 the area starts at 10 and is ceil(10.2) = 11 wide, ending at 21.
    const WindowRect area{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                          static_cast<int>(std::ceil(bottomRight.x - std::floor(topLeft.x))),
                          static_cast<int>(std::ceil(bottomRight.y - std::floor(topLeft.y)))};
    Clip(area);
    // Keeps the clip after it was cut to the letter box, since DrawUi overwrites currentClip_
    // during the steps.
    const WindowRect cameraClip = currentClip_;
    // With other clear flags nothing is filled, and what earlier cameras painted in this area
    // stays visible beneath.
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        DrawCommand fill;
        fill.kind = DrawCommand::Kind::Fill;
        fill.rect = currentClip_;
        fill.color = camera.backgroundColor;
        list_->commands.push_back(std::move(fill));
    }
    // The projection is a scale and an offset on each axis, so two points give the whole mapping.
    const Vector3 origin = camera.projection.WorldToScreenPoint({0, 0, camera.projection.position.z});
    // The difference between the two points is the number of screen pixels per world unit, and the
    // first point gives the offset.
    const Vector3 unit = camera.projection.WorldToScreenPoint({1, 1, camera.projection.position.z});
    const Vector2 k = view_.Scale();
    const LetterBox& box = view_.box();
    WorldToWindow toWindow;
    toWindow.scaleX = (unit.x - origin.x) * k.x;
    toWindow.offsetX = static_cast<float>(box.x) + origin.x * k.x;
    // Negated because y changes direction, which is also why the offset starts at the bottom of
    // the box. With origin.y 240, unit.y 250, a scale of 2 and a box from 0 to 960, scaleY is -20
    // and offsetY is 960 - 480 = 480.
    toWindow.scaleY = -(unit.y - origin.y) * k.y;
    toWindow.offsetY = static_cast<float>(box.y + box.height) - origin.y * k.y;
    for (const DrawStep& step : camera.steps) {
        if (step.source == DrawStep::Source::Ui) {
            // A step whose index lies past the end of its list is skipped, here and for world
            // items below.
            if (step.index < ui.size()) {
                DrawUi(ui[step.index]);
            }
            continue;
        }
        if (step.index < camera.items.size()) {
            Clip(cameraClip); // an interface item before may have clipped elsewhere
            DrawItem(camera.items[step.index], toWindow);
        }
    }
}

// Chooses the drawing by kind. The brightened colour serves shapes, particles and text; a skeleton
// brightens each part's own colour instead, and a line uses its own gradient.
void FrameDrawer::DrawItem(const engine::DrawItem& item, const WorldToWindow& toWindow) {
    const Color color = IsLit(item) ? Lit(item.color) : item.color;
    switch (item.kind) {
    case DrawKind::Sprite:
    case DrawKind::Mesh:
        DrawShape(item, toWindow, color);
        return;
    case DrawKind::Particles: {
        // A cloud of dots stands in for the particles.
        engine::DrawItem dot = item;
        // The dot is a copy of the item, so it keeps the rotation and depth while shape, mark and
        // size are replaced.
        dot.shape = SpriteShape::Circle;
        dot.mark = SpriteMark::None;
        dot.size = item.size * 0.3f;
        // Built from the whole item and not from the dot, so the offsets are fractions of the
        // cloud: an upright cloud 10 wide has dots 3 wide, with the second one 3 to the left of
        // the centre.
        const ItemFrame frame(item);
        static constexpr std::array<std::array<float, 2>, 5> kDots{
            {{0, 0}, {-0.3f, 0.2f}, {0.28f, 0.25f}, {-0.22f, -0.28f}, {0.3f, -0.2f}}};
        for (const auto& [u, v] : kDots) {
            dot.position = frame(u, v);
            DrawShape(dot, toWindow, color.WithAlpha(color.a * 0.8f));
        }
        return;
    }
    case DrawKind::Line:
        DrawLine(item, toWindow);
        return;
    case DrawKind::Text:
        DrawWorldText(item.text, item.fontSize, item.position, item.rotation, color, toWindow);
        return;
    case DrawKind::Skeleton:
        // Each attachment's quad as a shape of its sprite.
        for (const engine::DrawAttachment& part : item.attachments) {
            engine::DrawItem shape = item;
            // The corners run round the quad: 0 to 3 is the part's width and 0 to 1 its height.
            // From these two edges the quad is turned back into a centre, size and rotation that
            // DrawShape understands.
            const Vector3 across = part.corners[3] - part.corners[0];
            const Vector3 up = part.corners[1] - part.corners[0];
            shape.position = (part.corners[0] + part.corners[2]) * 0.5f;
            shape.size = {across.xy().magnitude(), up.xy().magnitude()};
            shape.rotation = std::atan2(across.y, across.x) * 180.0f / std::numbers::pi_v<float>;
            shape.flipX = false;
            // A negative cross product means a mirrored quad. One flip is enough because the
            // rotation follows the width edge: across (-2, 0) with up (0, 1) gives a rotation of
            // 180 and flipY, which together equal a flip in x.
            shape.flipY = across.x * up.y - across.y * up.x < 0;
            shape.shape = part.shape;
            shape.sprite = part.sprite;
            shape.placeholder = part.placeholder;
            // The attachment's sprite brings its mark (a crack, a barrel, ...); a placeholder was logged.
            shape.mark = part.placeholder ? SpriteMark::None : SpriteCatalogue::Get(part.sprite).mark;
            DrawShape(shape, toWindow, IsLit(item) ? Lit(part.color) : part.color);
        }
        return;
    }
}

// Draws the rim first, the fill next, then the mark, and last the placeholder cross and the name,
// so each lies over the ones before. The rim is computed in unit coordinates and goes through the
// same ItemFrame as the rest.
void FrameDrawer::DrawShape(const engine::DrawItem& item, const WorldToWindow& toWindow, const Color& color) {
    const ItemFrame frame(item);
    // The small lower bound, used again in the divisions below, keeps an item with a zero side
    // from dividing by zero.
    const float shorter = std::max(1e-6f, std::min(std::abs(item.size.x), std::abs(item.size.y)));
    // The cap takes over once the shorter side exceeds about 229 units, where 7 percent passes 16.
    const float inset = std::min(kOutlineFraction * shorter, kMaxOutline);
    // Half extents of the fill in unit coordinates, one per axis so the rim is equally thick on
    // all sides. For a size of 4 by 2 the inset is 0.14, giving insetU = 0.465 and insetV = 0.43.
    const float insetU = 0.5f - inset / std::max(std::abs(item.size.x), 1e-6f);
    const float insetV = 0.5f - inset / std::max(std::abs(item.size.y), 1e-6f);
    const bool glass = item.mark == SpriteMark::Glass;
    // Only the fill of glass is thinned; its rim keeps the full alpha, so the outline stays
    // readable.
    const Color fill = glass ? color.WithAlpha(color.a * 0.4f) : color;
    const Color edge = Darker(color);

    if (item.shape == SpriteShape::Circle) {
        // The longer half axis on screen decides the edge count, so a stretched ellipse is still
        // smooth along its long side.
        const float radius =
            0.5f * std::max(std::abs(item.size.x * toWindow.scaleX), std::abs(item.size.y * toWindow.scaleY));
        const int segments = SegmentsFor(radius);
        // Both fans start with the centre, followed by segments + 1 outline points; the last
        // repeats the first, which closes the disc.
        std::vector<Vector2> outer{toWindow(frame(0, 0))};
        std::vector<Vector2> inner{outer.front()};
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            outer.push_back(toWindow(frame(0.5f * c, 0.5f * s)));
            inner.push_back(toWindow(frame(insetU * c, insetV * s)));
        }
        // A fill over a darker disc: fewer triangles than a ring, which costs more than the overdraw.
        Polygon(outer, glass ? edge.WithAlpha(0) : edge);
        // For glass the disc above has alpha 0 and adds nothing, because a solid one would show
        // through the thin fill. The rim is built from quads between the two outlines, whose
        // points share the same angles and so pair up by index. Index 0 is the centre and is left
        // out.
        if (glass) {
            for (std::size_t i = 1; i + 1 < outer.size(); ++i) {
                const Vector2 band[4]{outer[i], outer[i + 1], inner[i + 1], inner[i]};
                Quad(band, edge);
            }
        }
        Polygon(inner, fill);
    } else {
        // Before any flip the corners run bottom left, top left, top right, bottom right. Quad
        // needs this order round the outline, and the inner corners follow it so both sets pair up
        // by index.
        const Vector2 outer[4]{toWindow(frame(-0.5f, -0.5f)), toWindow(frame(-0.5f, 0.5f)),
                               toWindow(frame(0.5f, 0.5f)), toWindow(frame(0.5f, -0.5f))};
        const Vector2 inner[4]{toWindow(frame(-insetU, -insetV)), toWindow(frame(-insetU, insetV)),
                               toWindow(frame(insetU, insetV)), toWindow(frame(insetU, -insetV))};
        // The rim is four bands around the fill, so no pixel is drawn twice (a see-through block shows its
        // fill faintly inside a solid rim).
        if (item.rotation == 0) {
            // Upright: the bands are rectangles sharing the fill's edges, so they meet without a seam.
            const float left = std::min(outer[0].x, outer[2].x), right = std::max(outer[0].x, outer[2].x);
            const float top = std::min(outer[0].y, outer[2].y), bottom = std::max(outer[0].y, outer[2].y);
            const float innerLeft = std::min(inner[0].x, inner[2].x),
                        innerRight = std::max(inner[0].x, inner[2].x);
            const float innerTop = std::min(inner[0].y, inner[2].y),
                        innerBottom = std::max(inner[0].y, inner[2].y);
            const auto band = [&](float x0, float y0, float x1, float y1) {
                const Vector2 corners[4]{{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
                Quad(corners, edge);
            };
            // The top and bottom bands take the full width, corners included, and the side bands
            // fill only the height between them, so the bands do not overlap.
            band(left, top, right, innerTop);
            band(left, innerBottom, right, bottom);
            band(left, innerTop, innerLeft, innerBottom);
            band(innerRight, innerTop, right, innerBottom);
        } else {
            // A turned shape gets four slanted bands, each joining one outer edge to the matching
            // inner edge, so neighbours meet along the corner diagonals. The modulo joins the last
            // corner to the first.
            for (int i = 0; i < 4; ++i) {
                const int next = (i + 1) % 4;
                const Vector2 band[4]{outer[i], outer[next], inner[next], inner[i]};
                Quad(band, edge);
            }
        }
        Quad(inner, fill);
    }
    DrawMark(item, toWindow, color);

    const Vector2 a = toWindow(frame(-0.5f, -0.5f));
    const Vector2 b = toWindow(frame(0.5f, 0.5f));
    // Vertical distance in window pixels between opposite corners; it sets the width of the cross
    // and decides whether a name is worth writing.
    const float heightPixels = std::abs(b.y - a.y);
    if (item.placeholder) {
        const float width = std::max(1.0f, 0.08f * heightPixels);
        Segment(a, b, width, Color::Black());
        Segment(toWindow(frame(-0.5f, 0.5f)), toWindow(frame(0.5f, -0.5f)), width, Color::Black());
    }
    // Names are left out on shapes under 12 pixels, where the text would be too small to read.
    if ((item.shape == SpriteShape::Label || item.placeholder) && !item.sprite.empty() &&
        heightPixels >= 12) {
        // Counts characters and not bytes, so names with multi-byte characters are measured
        // properly; the lower bound of 1 keeps the next division valid.
        const float length = static_cast<float>(std::max<std::size_t>(1, SplitUtf8(item.sprite).size()));
        // The name must fit both ways: at most 22 percent of the height, and no wider than the
        // shape. With 100 pixels of height, 60 of width and 10 characters it is min(22, 60 / 6) =
        // 10 pixels.
        const float size = std::min(heightPixels * 0.22f, std::abs(b.x - a.x) / (kAdvance * length));
        // DrawWorldText takes a size in world units and multiplies by the scale itself, so the
        // pixel size is divided by it here.
        const float worldSize = size / std::max(std::abs(toWindow.scaleY), 1e-6f);
        DrawWorldText(item.sprite, worldSize, item.position, item.rotation, Color::Black(), toWindow);
    }
}

// Draws the mark in the item's unit coordinates, so it is flipped, turned and stretched with the
// shape. The parts are painted back to front, and later discs deliberately cover earlier ones.
void FrameDrawer::DrawMark(const engine::DrawItem& item, const WorldToWindow& toWindow, const Color& color) {
    const ItemFrame frame(item);
    const auto at = [&](float u, float v) { return toWindow(frame(u, v)); };
    // The shorter side in window pixels, at least 1. Stroke widths are fractions of it, because
    // Segment expects pixels while positions are in unit coordinates.
    const float pixels = std::max(
        1.0f, std::min(std::abs(item.size.x * toWindow.scaleX), std::abs(item.size.y * toWindow.scaleY)));
    const Color dark = Darker(color);
    // The radius is a fraction of each side, so on an item that is not square the disc becomes an
    // ellipse.
    const auto disc = [&](float u, float v, float radius, const Color& c) {
        const int segments = SegmentsFor(radius * pixels);
        std::vector<Vector2> fan{at(u, v)};
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
            fan.push_back(at(u + radius * std::cos(angle), v + radius * std::sin(angle)));
        }
        Polygon(fan, c);
    };
    switch (item.mark) {
    case SpriteMark::None:
    case SpriteMark::Glass:
        return;
    case SpriteMark::Crack: {
        static constexpr std::array<std::array<float, 2>, 6> kCrack{{{-0.12f, 0.5f},
                                                                     {0.1f, 0.22f},
                                                                     {-0.08f, 0.02f},
                                                                     {0.16f, -0.2f},
                                                                     {-0.02f, -0.36f},
                                                                     {0.05f, -0.5f}}};
        // Joins neighbouring points into a zigzag from the top edge at v = 0.5 to the bottom edge
        // at v = -0.5.
        for (std::size_t i = 0; i + 1 < kCrack.size(); ++i) {
            Segment(at(kCrack[i][0], kCrack[i][1]), at(kCrack[i + 1][0], kCrack[i + 1][1]), 0.06f * pixels,
                    dark);
        }
        // A side branch that starts on the third point of the zigzag, so it looks joined to it.
        Segment(at(-0.08f, 0.02f), at(-0.34f, -0.12f), 0.05f * pixels, dark);
        return;
    }
    case SpriteMark::Cross:
        disc(0, 0, 0.24f, dark);
        Segment(at(-0.16f, -0.16f), at(0.16f, 0.16f), 0.07f * pixels, Color{1, 0.2f, 0.15f, color.a});
        Segment(at(-0.16f, 0.16f), at(0.16f, -0.16f), 0.07f * pixels, Color{1, 0.2f, 0.15f, color.a});
        return;
    case SpriteMark::Barrel: {
        // The barrel ends at v = 0.62, past the shape's edge at 0.5, so it sticks out. It is drawn
        // before the discs, which then cover its base.
        const Vector2 barrel[4]{at(-0.1f, 0), at(-0.1f, 0.62f), at(0.1f, 0.62f), at(0.1f, 0)};
        Quad(barrel, dark);
        disc(0, 0, 0.24f, dark);
        disc(0, 0, 0.14f, Lighter(color));
        return;
    }
    case SpriteMark::Ring:
        disc(0, 0, 0.3f, dark);
        // The smaller disc in the item's own colour leaves a dark ring 0.08 wide.
        disc(0, 0, 0.22f, color);
        Segment(at(-0.1f, 0.14f), at(0.02f, 0.2f), 0.05f * pixels, Lighter(color));
        return;
    case SpriteMark::Eyes:
        for (const float side : {-0.18f, 0.18f}) {
            disc(side, 0.14f, 0.12f, Color::White().WithAlpha(color.a));
            // Both pupils are moved the same way from the middle of their whites, so the eyes look
            // to one side.
            disc(side + 0.03f, 0.12f, 0.06f, Color::Black().WithAlpha(color.a));
        }
        return;
    case SpriteMark::Arrow: {
        Triangle(at(0, 0.38f), at(-0.26f, 0.02f), at(0.26f, 0.02f), dark);
        // The stem reaches v = 0.04, slightly into the head that begins at 0.02, so no gap opens
        // between them.
        const Vector2 stem[4]{at(-0.09f, -0.34f), at(-0.09f, 0.04f), at(0.09f, 0.04f), at(0.09f, -0.34f)};
        Quad(stem, dark);
        return;
    }
    case SpriteMark::Keyhole: {
        disc(0, 0.1f, 0.13f, dark);
        // The slot's upper edge at 0.08 lies inside the disc, which reaches down to -0.03, so the
        // two read as one hole.
        const Vector2 slot[4]{at(-0.11f, -0.3f), at(-0.05f, 0.08f), at(0.05f, 0.08f), at(0.11f, -0.3f)};
        Quad(slot, dark);
        return;
    }
    }
}

void FrameDrawer::DrawLine(const engine::DrawItem& item, const WorldToWindow& toWindow) {
    const std::size_t count = item.points.size();
    if (count < 2) {
        return;
    }
    // A loop has one more segment, from the last point back to the first; the modulo below wraps
    // the index for it.
    const std::size_t segments = item.loop ? count : count - 1;
    const float pixelsPerUnit = std::abs(toWindow.scaleX);
    for (std::size_t i = 0; i < segments; ++i) {
        // Each segment has a single width and colour, taken at its start: four points in an open
        // line give t = 0, 1/3 and 2/3.
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // Widths are in world units and scaled to pixels, with a minimum of one pixel so that a
        // thin line does not vanish when zoomed out.
        const float width =
            std::max(1.0f, (item.startWidth + (item.endWidth - item.startWidth) * t) * pixelsPerUnit);
        Segment(toWindow(item.points[i]), toWindow(item.points[(i + 1) % count]), width,
                Color::LerpUnclamped(item.startColor, item.endColor, t) * item.color);
    }
}

// Sets the text as a block centred on the given point, with each row centred by itself, and turns
// the whole block about that point. Sizes are in world units until toWindow maps the corners.
void FrameDrawer::DrawWorldText(const std::string& text, float fontSize, const Vector3& centre,
                                float rotation, const Color& color, const WorldToWindow& toWindow) {
    if (fontSize <= 0 || text.empty()) {
        return;
    }
    // Starts with one row, so text without a line break has somewhere to go; a break opens
    // another, and two in a row leave an empty one that still takes up height.
    std::vector<std::vector<std::string>> lines(1);
    for (std::string& character : SplitUtf8(text)) {
        if (character == "\n") {
            lines.emplace_back();
        } else {
            lines.back().push_back(std::move(character));
        }
    }
    const float advance = kAdvance * fontSize;
    const float lineHeight = kLineHeight * fontSize;
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const auto place = [&](float x, float y) {
        return toWindow({centre.x + x * c - y * s, centre.y + x * s + y * c, centre.z});
    };
    const float pixelSize = fontSize * std::abs(toWindow.scaleY);
    // Half the block's height above the centre. At size 10 with two rows the line height is 12 and
    // top is 12, so the rows have their lower edges at 0 and -12.
    const float top = lineHeight * static_cast<float>(lines.size()) / 2;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const float left = -advance * static_cast<float>(lines[row].size()) / 2;
        const float y0 = top - lineHeight * static_cast<float>(row + 1);
        for (std::size_t i = 0; i < lines[row].size(); ++i) {
            // A space gives no command, but the index still counts it, so the next character keeps
            // its distance.
            if (lines[row][i] == " ") {
                continue;
            }
            const float x0 = left + advance * static_cast<float>(i);
            const Vector2 corners[4]{place(x0, y0), place(x0, y0 + lineHeight),
                                     place(x0 + advance, y0 + lineHeight), place(x0 + advance, y0)};
            Glyph(lines[row][i], corners, pixelSize, color, false, false);
        }
    }
}

// Sets its own clip before drawing, so it does not depend on what came before. Without a clip of
// its own an item may cover the whole letter box, even when it is drawn as part of a camera's
// steps.
void FrameDrawer::DrawUi(const UiDrawItem& item) {
    const LetterBox& box = view_.box();
    if (item.clip) {
        const Vector2 topLeft = ScreenToWindow({item.clip->xMin(), item.clip->yMax()});
        const Vector2 bottomRight = ScreenToWindow({item.clip->xMax(), item.clip->yMin()});
        Clip({static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
              static_cast<int>(std::ceil(bottomRight.x - topLeft.x)),
              static_cast<int>(std::ceil(bottomRight.y - topLeft.y))});
    } else {
        Clip({box.x, box.y, box.width, box.height});
    }
    if (item.kind == UiDrawKind::Panel) {
        if (item.panel) {
            DrawPanel(*item.panel);
        }
        return;
    }
    if (item.kind == UiDrawKind::Skeleton) {
        DrawUiSkeleton(item);
        return;
    }
    if (item.kind == UiDrawKind::Text) {
        for (const UiGlyph& glyph : item.glyphs) {
            // The glyphs arrive already laid out in screen coordinates, so only the corners and
            // the pixel size have to be mapped to the window.
            const Vector2 corners[4]{ScreenToWindow(glyph.corners[0]), ScreenToWindow(glyph.corners[1]),
                                     ScreenToWindow(glyph.corners[2]), ScreenToWindow(glyph.corners[3])};
            Glyph(glyph.utf8, corners, glyph.pixelSize * view_.Scale().y, glyph.color, glyph.bold,
                  glyph.italic);
        }
        return;
    }
    // Fewer than three points enclose no area.
    if (item.outline.size() < 3) {
        return;
    }
    // An image without a sprite is a plain rectangle of its colour.
    const SpriteInfo info = item.sprite.empty() ? SpriteInfo{} : SpriteCatalogue::Get(item.sprite);
    const Color color = item.color * info.color;
    std::vector<Vector2> fan;
    // Room for either path below: the outline's own points, or a centre with kCircleSegments + 1
    // points round it.
    fan.reserve(item.outline.size() + kCircleSegments + 2);
    // Only a four-cornered image can become an ellipse, since its half axes are read from the
    // corners; another outline is filled as it stands.
    if (info.shape == SpriteShape::Circle && item.outline.size() == 4) {
        const Vector2 centre = (ScreenToWindow(item.outline[0]) + ScreenToWindow(item.outline[2])) / 2;
        // Corner 0 to 3 is the width and 0 to 1 the height. Using them as vectors lets the ellipse
        // follow a turned or slanted image.
        const Vector2 halfX = (ScreenToWindow(item.outline[3]) - ScreenToWindow(item.outline[0])) / 2;
        const Vector2 halfY = (ScreenToWindow(item.outline[1]) - ScreenToWindow(item.outline[0])) / 2;
        fan.push_back(centre);
        for (int i = 0; i <= kCircleSegments; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
            fan.push_back(centre + halfX * std::cos(angle) + halfY * std::sin(angle));
        }
    } else {
        for (const Vector2& point : item.outline) {
            fan.push_back(ScreenToWindow(point));
        }
    }
    Polygon(fan, color);
    if (info.placeholder && fan.size() >= 4) {
        Segment(fan[0], fan[2], 2, Color::Black());
        Segment(fan[1], fan[3], 2, Color::Black());
    }
}

// Draws the parts in list order as plain fills, without the rims and marks that world skeletons
// get through DrawShape.
void FrameDrawer::DrawUiSkeleton(const UiDrawItem& item) {
    for (const engine::DrawAttachment& part : item.attachments) {
        const Vector2 corners[4]{ScreenToWindow(part.corners[0].xy()), ScreenToWindow(part.corners[1].xy()),
                                 ScreenToWindow(part.corners[2].xy()), ScreenToWindow(part.corners[3].xy())};
        // The item passes on only its alpha, so fading the item fades the parts while their own
        // colours stay.
        const Color color = part.color * Color{1, 1, 1, item.color.a};
        if (part.shape == SpriteShape::Circle) {
            const Vector2 centre = (corners[0] + corners[2]) / 2;
            const Vector2 halfX = (corners[3] - corners[0]) / 2;
            const Vector2 halfY = (corners[1] - corners[0]) / 2;
            // The half axes are already in window pixels, so the longer one serves directly as the
            // radius.
            const int segments = SegmentsFor(std::max(halfX.magnitude(), halfY.magnitude()));
            std::vector<Vector2> fan{centre};
            for (int i = 0; i <= segments; ++i) {
                const float angle =
                    2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
                fan.push_back(centre + halfX * std::cos(angle) + halfY * std::sin(angle));
            }
            Polygon(fan, color);
        } else {
            Quad(corners, color);
        }
    }
}

// Writes text from its upper left corner in screen coordinates, without wrapping. A line break
// returns to the starting x and lowers y by 1.2 sizes, which is a subtraction because y goes up
// here.
void FrameDrawer::ScreenText(const std::string& text, const Vector2& upperLeft, float pixelSize,
                             const Color& color) {
    const float advance = kAdvance * pixelSize;
    const float lineHeight = kLineHeight * pixelSize;
    Vector2 at = upperLeft;
    for (const std::string& character : SplitUtf8(text)) {
        if (character == "\n") {
            at = {upperLeft.x, at.y - lineHeight};
            continue;
        }
        if (character != " ") {
            const Vector2 corners[4]{ScreenToWindow({at.x, at.y - lineHeight}), ScreenToWindow(at),
                                     ScreenToWindow({at.x + advance, at.y}),
                                     ScreenToWindow({at.x + advance, at.y - lineHeight})};
            Glyph(character, corners, pixelSize * view_.Scale().y, color, false, false);
        }
        at.x += advance;
    }
}

void FrameDrawer::DrawPanel(const StandInPanel& panel) {
    const LetterBox& box = view_.box();
    // DrawUi may just have set a narrower clip for the item; a panel is drawn against the whole
    // letter box instead.
    Clip({box.x, box.y, box.width, box.height});
    const Rect& f = panel.frame;
    const auto rect = [&](const Rect& r, const Color& color) {
        const Vector2 corners[4]{ScreenToWindow({r.xMin(), r.yMin()}), ScreenToWindow({r.xMin(), r.yMax()}),
                                 ScreenToWindow({r.xMax(), r.yMax()}), ScreenToWindow({r.xMax(), r.yMin()})};
        Quad(corners, color);
    };
    // Text size follows the panel's shorter side: 1000 gives 35, and below about 343 it stays at
    // 12.
    const float size = std::max(12.0f, std::min(f.width, f.height) * 0.035f);
    const Vector2 topLeft{f.xMin() + size, f.yMax() - size};
    switch (panel.kind) {
    case StandInPanelKind::WebView: {
        rect(f, Color{0.96f, 0.96f, 0.94f});
        ScreenText(panel.title, topLeft, size * 0.8f, Color{0.2f, 0.3f, 0.7f});
        // The page's text, wrapped at the frame's width.
        const auto perLine =
            static_cast<std::size_t>(std::max(1.0f, (f.width - 2 * size) / (kAdvance * size)));
        std::string wrapped;
        // Counts the characters on the current row. With a frame 640 wide and size 20 a row holds
        // (640 - 40) / 12 = 50 characters; the lower bound of 1 keeps a very narrow frame from
        // giving a negative count.
        std::size_t column = 0;
        for (const std::string& character : SplitUtf8(panel.text)) {
            // Rows break between characters, not words. A line break that arrives just as the row
            // is full meets the same test, so it adds one break and not two.
            if (character == "\n" || column >= perLine) {
                wrapped += "\n";
                column = 0;
                if (character == "\n") {
                    continue;
                }
            }
            wrapped += character;
            ++column;
        }
        // Begins two sizes below the title's upper edge, so the page text stays clear of it.
        ScreenText(wrapped, {topLeft.x, topLeft.y - 2 * size}, size, Color{0.1f, 0.1f, 0.1f});
        return;
    }
    case StandInPanelKind::RewardedAd:
    case StandInPanelKind::MovieCard: {
        rect(f, Color{0.06f, 0.06f, 0.09f, 0.96f});
        const std::string line =
            panel.kind == StandInPanelKind::RewardedAd ? "AD  " + panel.text : panel.title;
        const float big = size * 1.6f;
        // Width of the line by the same fixed advance that ScreenText uses, needed to centre it;
        // the 0.6 in the next call is half the line height and does the same vertically.
        const float width = kAdvance * big * static_cast<float>(SplitUtf8(line).size());
        ScreenText(line, {f.center().x - width / 2, f.center().y + big * 0.6f}, big, Color::White());
        if (panel.closeButton) {
            rect(*panel.closeButton, Color{0.85f, 0.85f, 0.85f});
            const Rect& b = *panel.closeButton;
            // The cross keeps a quarter of the button's width and height free on each side.
            Segment(ScreenToWindow({b.xMin() + b.width * 0.25f, b.yMin() + b.height * 0.25f}),
                    ScreenToWindow({b.xMax() - b.width * 0.25f, b.yMax() - b.height * 0.25f}), 3,
                    Color::Black());
            Segment(ScreenToWindow({b.xMin() + b.width * 0.25f, b.yMax() - b.height * 0.25f}),
                    ScreenToWindow({b.xMax() - b.width * 0.25f, b.yMin() + b.height * 0.25f}), 3,
                    Color::Black());
        }
        return;
    }
    case StandInPanelKind::ActivityIndicator: {
        // A ring of dots fading round, like a spinner caught mid-turn.
        const bool light = panel.indicatorStyle != ActivityIndicatorStyle::InvertedLarge;
        const Color dot = light ? Color::White() : Color{0.15f, 0.15f, 0.15f};
        const Vector2 centre = f.center();
        // The dots reach 0.35 * 1.18 = 0.413 of the shorter side from the centre, so the ring
        // stays within the frame.
        const float radius = std::min(f.width, f.height) * 0.35f;
        for (int i = 0; i < 8; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 8;
            const Vector2 at = centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
            const float r = radius * 0.18f;
            std::vector<Vector2> fan{ScreenToWindow(at)};
            for (int k = 0; k <= 8; ++k) {
                const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 8;
                fan.push_back(ScreenToWindow(at + Vector2{std::cos(a), std::sin(a)} * r));
            }
            // Alpha rises evenly from 0.25 at the first dot to 1 at the eighth.
            Polygon(fan, dot.WithAlpha(0.25f + 0.75f * static_cast<float>(i) / 7));
        }
        return;
    }
    }
}

// Appends one triangle, extending the last command if it can. Only the last command is ever
// extended, because joining an earlier one would change the painting order.
void FrameDrawer::Triangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color) {
    if (color.a <= 0) {
        return;
    }
    const Vertex corner{0, 0, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Decided on the rounded byte, so the flag agrees with the alpha actually stored in the
    // vertices.
    const bool opaque = corner.a == 255;
    std::vector<DrawCommand>& commands = list_->commands;
    if (commands.empty() || commands.back().kind != DrawCommand::Kind::Triangles ||
        commands.back().opaque != opaque) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Triangles;
        // Taken before the vertices are added, so it points at the first vertex of this batch.
        command.first = list_->vertices.size();
        command.opaque = opaque;
        commands.push_back(std::move(command));
    }
    for (const Vector2* p : {&a, &b, &c}) {
        Vertex v = corner;
        v.x = p->x;
        v.y = p->y;
        list_->vertices.push_back(v);
    }
    // Counts vertices, three to a triangle, whereas a Rects command counts whole rectangles.
    commands.back().count += 3;
}

// Tells whether the quad was dealt with, not whether something was drawn. The corners may start
// with a vertical or a horizontal edge, and the comparison is exact, so a slightly turned quad is
// refused and goes on as triangles.
bool FrameDrawer::UprightRect(const Vector2 corners[4], const Color& color) {
    const bool upright = (corners[0].x == corners[1].x && corners[1].y == corners[2].y &&
                          corners[2].x == corners[3].x && corners[3].y == corners[0].y) ||
                         (corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                          corners[2].y == corners[3].y && corners[3].x == corners[0].x);
    if (!upright) {
        return false;
    }
    // An invisible rectangle is still reported as dealt with, so that Quad does not go on to split
    // it into triangles.
    if (color.a <= 0) {
        return true;
    }
    std::vector<DrawCommand>& commands = list_->commands;
    // Opaque and see-through rectangles share a batch, as each one carries its own alpha.
    if (commands.empty() || commands.back().kind != DrawCommand::Kind::Rects) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Rects;
        command.first = list_->rects.size();
        commands.push_back(std::move(command));
    }
    // Edges snap to whole pixels, so rectangles that share an edge leave no seam between them.
    const float x0 = std::round(std::min(corners[0].x, corners[2].x));
    const float y0 = std::round(std::min(corners[0].y, corners[2].y));
    const float x1 = std::round(std::max(corners[0].x, corners[2].x));
    const float y1 = std::round(std::max(corners[0].y, corners[2].y));
    // The size is the difference of the rounded edges: 10.4 to 20.6 becomes 10 to 21, width 11,
    // and a neighbour starting at 20.6 also begins at 21.
    list_->rects.push_back(
        {x0, y0, x1 - x0, y1 - y0, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
    ++commands.back().count;
    return true;
}

// The corners must follow the outline in order, because the quad is split along the diagonal from
// 0 to 2.
void FrameDrawer::Quad(const Vector2 corners[4], const Color& color) {
    if (UprightRect(corners, color)) {
        return;
    }
    Triangle(corners[0], corners[1], corners[2], color);
    Triangle(corners[0], corners[2], corners[3], color);
}

// Fills a convex outline or a fan round its first point. Opaque shapes, and those that IsConvex or
// Rows refuse, go as triangles; Rows refuses before it adds anything, so the fallback cannot paint
// a shape twice.
void FrameDrawer::Polygon(const std::vector<Vector2>& fan, const Color& color) {
    // A see-through convex shape (a cloud, a mote) goes as pixel rows: renderers blend rows cheaply, and
    // SDL's software renderer makes a scratch picture for every blended triangle.
    if (ToByte(color.a) < 255 && IsConvex(fan) && Rows(fan, color)) {
        return;
    }
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        Triangle(fan[0], fan[i], fan[i + 1], color);
    }
}

bool FrameDrawer::IsConvex(const std::vector<Vector2>& fan) {
    // The fan's triangles cover the polygon through all its points in order (a centre inside a closed
    // outline only adds a spoke), which is what the rows fill; every turn along it must go the same way.
    const std::size_t n = fan.size();
    if (n < 3) {
        return false;
    }
    float sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = fan[i];
        const Vector2& b = fan[(i + 1) % n];
        const Vector2& c = fan[(i + 2) % n];
        // Cross product of two edges in a row; its sign tells which way the outline bends. The
        // points (0, 0), (10, 0) and (10, 10) give 10 * 10 - 0 = 100.
        const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(turn) < 1e-4f) {
            continue; // a repeated point, a straight run or the spoke's turn back
        }
        // The first real bend sets the direction that the later ones must share.
        if (sign == 0) {
            sign = turn;
        } else if ((turn > 0) != (sign > 0)) {
            return false;
        }
    }
    // If no bend was found, the points lie on a line and there is no area for Rows to fill.
    return sign != 0;
}

// Needs a convex outline: it keeps just the leftmost and rightmost crossing of each pixel row,
// which would fill any notch. Returns false only when the shape is too tall, and then before
// adding a rectangle.
bool FrameDrawer::Rows(const std::vector<Vector2>& fan, const Color& color) {
    float top = fan[0].y;
    float bottom = fan[0].y;
    for (std::size_t i = 1; i < fan.size(); ++i) {
        top = std::min(top, fan[i].y);
        bottom = std::max(bottom, fan[i].y);
    }
    const LetterBox& box = view_.box();
    // Rows outside the letter box are skipped from the start. For a shape wholly above or below it
    // the loop does not run, and the result is still true since nothing would be visible.
    const int first = std::max(static_cast<int>(std::floor(top)), box.y);
    const int last = std::min(static_cast<int>(std::ceil(bottom)), box.y + box.height);
    if (last - first > 4096) {
        return false;
    }
    const std::size_t n = fan.size();
    // Rows of the same span (a rectangle's, most of an ellipse's middle) join into one rectangle.
    float runLeft = 0;
    float runRight = 0;
    int runTop = first;
    // Writes the rows from runTop up to, but not including, end as one rectangle. Empty spans are
    // dropped, which also covers the initial state with both edges at 0.
    const auto flush = [&](int end) {
        if (runRight > runLeft && end > runTop) {
            const auto top = static_cast<float>(runTop);
            const auto bottom = static_cast<float>(end);
            const Vector2 run[4]{{runLeft, bottom}, {runLeft, top}, {runRight, top}, {runRight, bottom}};
            UprightRect(run, color);
        }
    };
    for (int y = first; y < last; ++y) {
        // The pixel row is covered where its centre line crosses the shape.
        const float line = static_cast<float>(y) + 0.5f;
        // Starts with left beyond right, so a row that no edge crosses is recognised below and
        // becomes an empty span.
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector2& a = fan[i];
            const Vector2& b = fan[(i + 1) % n];
            // Skips edges with both ends on the same side of the line. Horizontal edges are among
            // them, so the division below never has a zero divisor.
            if ((a.y <= line) == (b.y <= line)) {
                continue;
            }
            // Interpolates along the edge: from (0, 0) to (10, 20) the line at 5.5 is crossed at x
            // = 2.75.
            const float x = a.x + (line - a.y) / (b.y - a.y) * (b.x - a.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const float x0 = right >= left ? std::round(left) : 0;
        const float x1 = right >= left ? std::round(right) : 0;
        // The rounded spans are compared, so rows that differ by less than a pixel can still join.
        // A change writes the run that ended above this row and starts another here.
        if (x0 != runLeft || x1 != runRight) {
            flush(y);
            runLeft = x0;
            runRight = x1;
            runTop = y;
        }
    }
    // The last run has no later row to end it, so it is written here.
    flush(last);
    return true;
}

// Draws a line as a quad with flat ends exactly at its two points. Horizontal and vertical lines
// come out as upright rectangles and so take the cheaper path in Quad.
void FrameDrawer::Segment(const Vector2& from, const Vector2& to, float width, const Color& color) {
    const Vector2 along = to - from;
    const float length = along.magnitude();
    // Two equal points have no direction, and the division by length below would fail.
    if (length <= 0) {
        return;
    }
    // A vector across the line, half the width long: from (0, 0) to (10, 0) at width 4 it is (0,
    // 2), which gives corners at y = -2 and y = 2.
    const Vector2 side = Vector2{-along.y, along.x} * (width / 2 / length);
    const Vector2 corners[4]{from - side, from + side, to + side, to - side};
    Quad(corners, color);
}

// Adds one command per character, with its cell's corners in window pixels. Invisible text and
// text under one pixel is dropped. A glyph also ends the running batch, so shapes drawn later stay
// on top of it.
void FrameDrawer::Glyph(const std::string& utf8, const Vector2 corners[4], float pixelSize,
                        const Color& color, bool bold, bool italic) {
    if (color.a <= 0 || pixelSize < 1) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Glyph;
    command.text = utf8;
    std::copy(corners, corners + 4, command.corners);
    command.pixelSize = pixelSize;
    command.color = color;
    command.bold = bold;
    command.italic = italic;
    list_->commands.push_back(std::move(command));
}

} // namespace engine::frontend
