#pragma once

#include "engine/core/Vector.h"

#include <optional>

namespace engine::frontend {

// The part of a window the game view fills: the largest box of the view's aspect, centred, in window pixels
// (origin at the upper left, y down). A window with no area gives an empty box.
struct LetterBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const LetterBox&) const = default;
};

// Fits a view of aspectWidth : aspectHeight (portrait 9 : 16 by default) into a window.
LetterBox FitLetterBox(int windowWidth, int windowHeight, int aspectWidth = 9, int aspectHeight = 16);

// Maps between window pixels and the engine's screen pixels (origin at the lower left, y up). A window
// point outside the box (or any point while the box is empty) maps to nothing.
class ViewMapping {
public:
    ViewMapping() = default;
    ViewMapping(const LetterBox& box, const Vector2& screenSize) : box_(box), screen_(screenSize) {}

    const LetterBox& box() const { return box_; }
    const Vector2& screenSize() const { return screen_; }

    std::optional<Vector2> WindowToScreen(const Vector2& window) const;
    // The same, with points outside the box moved onto its edge (a drag that leaves the view).
    std::optional<Vector2> WindowToScreenClamped(const Vector2& window) const;
    Vector2 ScreenToWindow(const Vector2& screen) const;
    // Window pixels per screen pixel, along x and y; 0 while the box is empty.
    Vector2 Scale() const;

private:
    LetterBox box_;
    Vector2 screen_{1080, 1920};
};

} // namespace engine::frontend
