#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/SpriteCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Renderer;

enum class DrawKind { Sprite, Mesh, Line, Text, Particles };

// One thing a front end draws, in world units, with everything it needs copied out of the renderer.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Ref<const Renderer> renderer;
    std::string name; // of the renderer's object

    int sortingLayer = 0; // place of the renderer's sorting layer in the drawing order
    int sortingOrder = 0;
    std::uint64_t serial = 0; // creation order of the renderer, the last tie-breaker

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
};

// Back to front: by sorting layer, then order in layer, then the order the renderers were made.
bool DrawsBefore(const DrawItem& a, const DrawItem& b);
void SortDrawList(std::vector<DrawItem>& items);

} // namespace engine
