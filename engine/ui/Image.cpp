#include "engine/ui/Image.h"

#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

std::vector<Vector2> Corners(const UiRect& r) {
    return {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
}

// The point of the rectangle's edge in the direction `degrees` from its centre.
Vector2 EdgePoint(const UiRect& r, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float reach = std::max(std::fabs(c), std::fabs(s));
    return {r.center().x + c / reach * r.width / 2, r.center().y + s / reach * r.height / 2};
}

float StartDegrees(int origin) {
    switch (origin) {
    case FillOrigin::RadialRight:
        return 0;
    case FillOrigin::RadialTop:
        return 90;
    case FillOrigin::RadialLeft:
        return 180;
    default:
        return -90;
    }
}

std::vector<Vector2> RadialFan(const UiRect& r, int origin, bool clockwise, float amount) {
    const float start = StartDegrees(origin);
    const float sweep = amount * 360.0f;
    std::vector<Vector2> fan{r.center(), EdgePoint(r, start)};
    if (clockwise) {
        for (float corner = std::ceil((start - 45) / 90 - 1) * 90 + 45; corner > start - sweep;
             corner -= 90) {
            if (corner < start) {
                fan.push_back(EdgePoint(r, corner));
            }
        }
        fan.push_back(EdgePoint(r, start - sweep));
    } else {
        for (float corner = std::floor((start - 45) / 90 + 1) * 90 + 45; corner < start + sweep;
             corner += 90) {
            if (corner > start) {
                fan.push_back(EdgePoint(r, corner));
            }
        }
        fan.push_back(EdgePoint(r, start + sweep));
    }
    return fan;
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const Vector2 size = SpriteCatalogue::Get(sprite_).size;
    RectTransform& rect = rectTransform();
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

UiRect Image::DrawRect() const {
    const UiRect area = rectTransform().rect();
    if (!preserveAspect_ || area.width <= 0 || area.height <= 0) {
        return area;
    }
    const Vector2 sprite = SpriteCatalogue::Get(sprite_).size;
    if (sprite.x <= 0 || sprite.y <= 0) {
        return area;
    }
    const float aspect = sprite.x / sprite.y;
    Vector2 size{area.width, area.width / aspect};
    if (size.y > area.height) {
        size = {area.height * aspect, area.height};
    }
    const Vector2 centre = area.center();
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

std::vector<Vector2> Image::FillShape() const {
    const UiRect area = DrawRect();
    if (type_ == ImageType::Simple) {
        return Corners(area);
    }
    return FillShapeOf(area, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_);
}

std::vector<Vector2> FillShapeOf(const UiRect& area, FillMethod method, int origin, bool clockwise,
                                 float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) {
        return {};
    }
    if (amount >= 1) {
        return Corners(area);
    }
    switch (method) {
    case FillMethod::Horizontal: {
        const float width = area.width * amount;
        const float left = origin == FillOrigin::Right ? area.xMax() - width : area.xMin();
        return Corners({left, area.yMin(), width, area.height});
    }
    case FillMethod::Vertical: {
        const float height = area.height * amount;
        const float bottom = origin == FillOrigin::Top ? area.yMax() - height : area.yMin();
        return Corners({area.xMin(), bottom, area.width, height});
    }
    case FillMethod::Radial360:
        return RadialFan(area, origin, clockwise, amount);
    }
    return {};
}

} // namespace engine
