#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;
class RectTransform;

// Anything drawn on a canvas in its rectangle, with one colour. A raycast target takes the touches that
// land in its rectangle (inside every mask above it), whether or not it is transparent.
class Graphic : public Component, public HasColor {
public:
    const Color& color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(const Color& color) override { color_ = color; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform& rectTransform() const;
    // The nearest canvas at or above this graphic; null outside any canvas.
    Canvas* canvas() const;

    // Whether a screen point lands on this graphic (its rectangle, through its canvas, inside its masks).
    virtual bool Raycast(const Vector2& screenPoint) const;
    // False for a graphic that only takes touches.
    virtual bool DrawsGeometry() const { return true; }
    // The colour's alpha times the alphas of the canvas groups above.
    float EffectiveAlpha() const;

    void Awake() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

// A graphic that draws nothing and still takes the touches in its rectangle.
class NonDrawingGraphic : public Graphic {
public:
    bool DrawsGeometry() const override { return false; }
};

} // namespace engine
