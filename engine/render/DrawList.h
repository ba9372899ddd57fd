#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/SpriteCatalogue.h"

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Renderer;

// Where a thing is drawn among the others of its camera, back to front: sorting layer (its place in the
// drawing order), order in layer, then the creation order of the renderer or canvas (from one counter), then
// the place of a canvas's item inside that canvas. World items and the items of camera-mode and world-space
// canvases are compared by this one key.
struct DrawSortKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::uint64_t serial = 0;
    std::uint32_t index = 0;

    auto operator<=>(const DrawSortKey&) const = default;
};

// The creation counter that renderers and canvases share, so their ties break by which was made first.
std::uint64_t NextDrawSerial();

enum class DrawKind { Sprite, Mesh, Line, Text, Particles, Skeleton };

// One attachment a skeleton shows: its quad in world units (lower left, upper left, upper right, lower
// right) and its colour (skeleton × slot × attachment, with the renderer's tint).
struct DrawAttachment {
    std::string slot;
    std::string attachment;
    std::string sprite;
    std::array<Vector3, 4> corners{};
    Color color = Color::White();
    SpriteShape shape = SpriteShape::Rectangle;
    bool placeholder = false;
};

// What plays on one track of a skeleton: the clip's name, where in it (seconds within the current loop) and
// the time played since it started.
struct DrawTrack {
    int track = 0;
    std::string clip;
    float time = 0;
    float trackTime = 0;
    float duration = 0;
    bool loop = false;
};

// One thing a front end draws, in world units, with everything it needs copied out of the renderer.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Ref<const Renderer> renderer;
    std::string name; // of the renderer's object

    int sortingLayer = 0; // place of the renderer's sorting layer in the drawing order
    int sortingOrder = 0;
    std::uint64_t serial = 0; // creation order of the renderer, the last tie-breaker
    DrawSortKey key() const { return {sortingLayer, sortingOrder, serial, 0}; }

    // The renderer's shared material: its name and every float it declares (such as "_Blink"), by name.
    std::string material;
    std::vector<std::pair<std::string, float>> materialFloats;
    // The material's value, or the fallback when it declares none.
    float MaterialFloat(std::string_view property, float fallback = 0) const;

    // Sprites, meshes, particles and texts: a shape centred on position, turned by rotation degrees.
    Vector3 position;
    Vector2 size;
    float rotation = 0;
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();
    SpriteShape shape = SpriteShape::Rectangle;
    SpriteMark mark = SpriteMark::None;
    std::string sprite;
    bool placeholder = false;

    // Lines: points in world units, widths and colours from the first to the last point.
    std::vector<Vector3> points;
    bool loop = false;
    float startWidth = 0;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color::White();

    // Texts.
    std::string text;
    float fontSize = 0;

    // Skeletons: the visible slots' attachments in slot order (back to front) and what each track plays.
    std::vector<DrawAttachment> attachments;
    std::vector<DrawTrack> tracks;
};

// Back to front: by sorting layer, then order in layer, then the order the renderers were made.
bool DrawsBefore(const DrawItem& a, const DrawItem& b);
void SortDrawList(std::vector<DrawItem>& items);

} // namespace engine
