#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <string>
#include <string_view>

namespace engine {

// How a front end draws a sprite: a flat rectangle, a flat disc, or a rectangle with the sprite's name.
enum class SpriteShape { Rectangle, Circle, Label };

// A detail a front end draws over the flat shape, so that kinds with the same outline are told apart: a
// crack, a cross mark, a barrel, see-through glass, a ring (coins), a pair of eyes, an upward arrow, a
// keyhole.
enum class SpriteMark { None, Crack, Cross, Barrel, Glass, Ring, Eyes, Arrow, Keyhole };

struct SpriteInfo {
    Vector2 size{192, 192}; // world units at scale 1, centred on the object
    Color color = Color::White();
    SpriteShape shape = SpriteShape::Rectangle;
    bool placeholder = false; // drawn in place of a name the catalogue does not know
    SpriteMark mark = SpriteMark::None;
};

// The named sprites the game can show. There are no image files: content registers each name with its
// size, colour and shape, and the front end draws those flat shapes.
class SpriteCatalogue {
public:
    static void Register(std::string name, const SpriteInfo& info);
    static bool Contains(std::string_view name);
    // The sprite of that name; an unknown name gives a loud placeholder and is logged once.
    static SpriteInfo Get(std::string_view name);
    static SpriteInfo Placeholder();
    static std::size_t Count();
    // Forgets every sprite and every reported name (tests).
    static void Clear();
};

} // namespace engine
