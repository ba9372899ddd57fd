#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Graphic;

enum class UiDrawKind { Shape, Text };

// One character of a text as a front end draws it: its box in screen pixels (lower left, upper left, upper
// right, lower right) and its style.
struct UiGlyph {
    std::string utf8;
    Vector2 corners[4];
    float pixelSize = 0;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
};

// One graphic of the interface, in screen pixels, with everything a front end needs copied out.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Shape;
    const Graphic* graphic = nullptr; // valid until the frame's destroys run
    Color color = Color::White();     // the graphic's colour with the canvas groups' alpha
    std::optional<Rect> clip;         // what the masks above leave visible
    // Shapes: the outline of the drawn part (a filled image's fill), and the sprite.
    std::vector<Vector2> outline;
    std::string sprite;
    // Texts.
    std::vector<UiGlyph> glyphs;
    std::string font;
};

// Every visible graphic of every active canvas, back to front: camera canvases before overlay ones, lower
// sorting orders first, and within a canvas in hierarchy order. Canvases are fitted to the screen first.
std::vector<UiDrawItem> BuildUiDrawList();

} // namespace engine
