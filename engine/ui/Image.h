#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Fill origins: horizontal fills start at the left (0) or the right (1), vertical ones at the bottom (0) or
// the top (1); radial fills start pointing to the bottom (0), right (1), top (2) or left (3).
struct FillOrigin {
    static constexpr int Left = 0;
    static constexpr int Right = 1;
    static constexpr int Bottom = 0;
    static constexpr int Top = 1;
    static constexpr int RadialBottom = 0;
    static constexpr int RadialRight = 1;
    static constexpr int RadialTop = 2;
    static constexpr int RadialLeft = 3;
};

// A sprite (by catalogue name) drawn in its rectangle with its colour, whole or partly filled.
class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Draws the sprite at its own aspect, as large as fits the rectangle and centred in it.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Sizes the rectangle to the sprite's size in the catalogue.
    void SetNativeSize();
    // The part of the rectangle (local space) the sprite is drawn in.
    UiRect DrawRect() const;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Image>(*this); }

    // The drawn shape in the rectangle's local space: its corners when simple or full, the filled part
    // (a rectangle, or a fan around the centre for a radial fill) when filled; empty when nothing shows.
    std::vector<Vector2> FillShape() const;

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

// The filled part of a rectangle (see Image::FillShape).
std::vector<Vector2> FillShapeOf(const UiRect& area, FillMethod method, int origin, bool clockwise,
                                 float amount);

} // namespace engine
