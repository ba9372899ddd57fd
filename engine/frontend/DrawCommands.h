#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/frontend/LetterBox.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::frontend {

// A corner of a flat triangle, in window pixels with a byte colour, as renderers take them.
struct Vertex {
    float x = 0;
    float y = 0;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

// An upright rectangle filled with one colour, in window pixels: renderers fill these far faster than
// triangles.
struct FilledRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// One step of drawing a frame, in window pixels (origin at the upper left, y down).
struct DrawCommand {
    enum class Kind {
        Fill,      // rect with colour (a camera's clear)
        Clip,      // later commands draw only inside rect
        Triangles, // vertices [first, first + count) of the list, three per triangle
        Rects,     // rects [first, first + count) of the list
        Glyph,     // one character of text fitted into the box of corners
    };
    Kind kind = Kind::Triangles;
    WindowRect rect;
    Color color;
    std::size_t first = 0;
    std::size_t count = 0;
    // Triangles and rects: every one is fully opaque, so a renderer may skip blending.
    bool opaque = false;
    std::string text;
    // Lower left, upper left, upper right, lower right of the character's box, in window pixels.
    Vector2 corners[4];
    float pixelSize = 0;
    bool bold = false;
    bool italic = false;
};

struct DrawCommandList {
    std::vector<DrawCommand> commands;
    std::vector<Vertex> vertices;
    std::vector<FilledRect> rects;
    void Clear() {
        commands.clear();
        vertices.clear();
        rects.clear();
    }
    std::size_t triangleCount() const { return vertices.size() / 3; }
};

// Turns the engine's render frame into drawing commands for a window: each camera clears as it is set to
// and draws its world items and its canvases' items in their merged order, inside its part of the letter
// box; the overlay interface and the stand-in panels go on top. Flat shapes carry a darker outline and
// their marks; a placeholder sprite is crossed out.
class FrameDrawer {
public:
    // Fills list (emptied first) with the frame.
    void Build(const RenderFrame& frame, const ViewMapping& view, DrawCommandList& list);

private:
    struct WorldToWindow {
        float scaleX = 1;
        float scaleY = 1;
        float offsetX = 0;
        float offsetY = 0;
        Vector2 operator()(const Vector3& world) const {
            return {world.x * scaleX + offsetX, world.y * scaleY + offsetY};
        }
    };

    void DrawCamera(const CameraFrame& camera, const std::vector<UiDrawItem>& ui);
    void DrawItem(const engine::DrawItem& item, const WorldToWindow& toWindow);
    void DrawShape(const engine::DrawItem& item, const WorldToWindow& toWindow, const Color& color);
    void DrawMark(const engine::DrawItem& item, const WorldToWindow& toWindow, const Color& color);
    void DrawLine(const engine::DrawItem& item, const WorldToWindow& toWindow);
    void DrawWorldText(const std::string& text, float fontSize, const Vector3& centre, float rotation,
                       const Color& color, const WorldToWindow& toWindow);
    void DrawUi(const UiDrawItem& item);
    void DrawUiSkeleton(const UiDrawItem& item);
    void DrawPanel(const StandInPanel& panel);
    // A line of text from its upper left corner, in screen pixels, with the fixed metrics.
    void ScreenText(const std::string& text, const Vector2& upperLeft, float pixelSize, const Color& color);

    // Primitives, in window pixels.
    void Triangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color);
    // An upright quad becomes a filled rectangle; false for any other.
    bool UprightRect(const Vector2 corners[4], const Color& color);
    void Quad(const Vector2 corners[4], const Color& color);
    // A fan: its centre first, then its outline.
    void Polygon(const std::vector<Vector2>& fan, const Color& color);
    static bool IsConvex(const std::vector<Vector2>& fan);
    // The fan's outline filled as rows of whole pixels; false when it is too tall to be worth it.
    bool Rows(const std::vector<Vector2>& fan, const Color& color);
    void Segment(const Vector2& from, const Vector2& to, float width, const Color& color);
    void Glyph(const std::string& utf8, const Vector2 corners[4], float pixelSize, const Color& color,
               bool bold, bool italic);
    void Clip(const WindowRect& rect);

    Vector2 ScreenToWindow(const Vector2& screen) const { return view_.ScreenToWindow(screen); }

    ViewMapping view_;
    DrawCommandList* list_ = nullptr;
    WindowRect currentClip_;
};

} // namespace engine::frontend
