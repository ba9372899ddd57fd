#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/platform/StandInPanels.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphic;

// Shapes and texts are graphics; a skeleton is a skeleton animation with a mesh renderer on a canvas; a
// panel is a platform stand-in's.
enum class UiDrawKind { Shape, Text, Skeleton, Panel };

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

// One thing of the interface, in screen pixels, with everything a front end needs copied out.
//
// Where it goes: an item with no camera (overlay) is drawn after every camera, in list order. An item with a
// camera (of a camera-mode or a world-space canvas) is drawn by that camera among its world items, by key;
// a world-space canvas seen by two cameras has an item for each.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Shape;
    const Graphic* graphic = nullptr; // shapes and texts; valid until the frame's destroys run
    std::string name;                 // of the item's object
    Ref<const Canvas> canvas;         // the canvas that sorts it; empty for a panel
    Ref<const Camera> camera;         // the camera that draws it; empty for overlay items
    DrawSortKey key;                  // the canvas's key, with the item's place inside the canvas
    Color color = Color::White();     // the colour with the canvas groups' alpha
    std::optional<Rect> clip;         // what the masks above leave visible
    // Shapes: the outline of the drawn part (a filled image's fill), and the sprite.
    std::vector<Vector2> outline;
    std::string sprite;
    // Texts.
    std::vector<UiGlyph> glyphs;
    std::string font;
    // Skeletons: the visible slots' attachments (corners in screen pixels, z 0) and the tracks.
    std::vector<DrawAttachment> attachments;
    std::vector<DrawTrack> tracks;
    // Panels.
    std::optional<StandInPanel> panel;

    bool overlay() const { return camera.Get() == nullptr; }
};

// Every visible item of every active canvas, canvases fitted to the screen first: first the items that
// cameras draw (by camera in depth order, each camera's sorted by key), then the overlay canvases' items
// back to front (by canvas key, within a canvas in hierarchy order), then the stand-in panels on top.
std::vector<UiDrawItem> BuildUiDrawList();

} // namespace engine
