#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kRestSpeed = 1; // content units per second below which motion stops

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far a drag past the end actually moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    const float pull = 1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1);
    return pull * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

UiRect BoundsInto(const RectTransform& space, const RectTransform& rect) {
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const Vector3& corner : rect.GetWorldCorners()) {
        const Vector2 p = space.WorldToLocal(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* set = viewport_.Get()) {
        return *set;
    }
    return EnsureRectTransform(gameObject());
}

void ScrollRect::Awake() {
    EnsureRectTransform(gameObject());
}

UiRect ScrollRect::ViewBounds() const {
    return viewport().rect();
}

UiRect ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    if (content == nullptr) {
        return {};
    }
    UiRect bounds = BoundsInto(viewport(), *content);
    const UiRect view = ViewBounds();
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    if (bounds.width < view.width) {
        bounds.x -=
            (view.width - bounds.width) * (content->pivot().x - 0.5f) + (view.width - bounds.width) / 2;
        bounds.width = view.width;
    }
    if (bounds.height < view.height) {
        bounds.y -=
            (view.height - bounds.height) * (content->pivot().y - 0.5f) + (view.height - bounds.height) / 2;
        bounds.height = view.height;
    }
    return bounds;
}

Vector2 ScrollRect::Offset(const Vector2& delta) const {
    Vector2 offset;
    if (movement_ == ScrollMovement::Unrestricted || content_.Get() == nullptr) {
        return offset;
    }
    const UiRect content = ContentBounds();
    const UiRect view = ViewBounds();
    const Vector2 min = content.min() + delta;
    const Vector2 max = content.max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) {
            continue;
        }
        if (Axis(min, axis) > Axis(view.min(), axis)) {
            Axis(offset, axis) = Axis(view.min(), axis) - Axis(min, axis);
        } else if (Axis(max, axis) < Axis(view.max(), axis)) {
            Axis(offset, axis) = Axis(view.max(), axis) - Axis(max, axis);
        }
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const UiRect content = ContentBounds();
    const UiRect view = ViewBounds();
    const float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
    if (hidden <= 0.001f) {
        return Axis(view.min(), axis) > Axis(content.min(), axis) ? 1.0f : 0.0f;
    }
    return (Axis(view.min(), axis) - Axis(content.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const UiRect bounds = ContentBounds();
    const UiRect view = ViewBounds();
    const float hidden = Axis(bounds.size(), axis) - Axis(view.size(), axis);
    const float wantedMin = Axis(view.min(), axis) - value * hidden;
    const float move = wantedMin - Axis(bounds.min(), axis);
    // The move is in the viewport's space; the content moves in its parent's.
    Vector3 world = content->position();
    const Vector3 viewMove = viewport().TransformDirection(axis == 0 ? Vector3(move, 0) : Vector3(0, move));
    world += viewMove;
    if (std::fabs(move) > 0.001f) {
        content->SetPosition(world);
    }
    Axis(velocity_, axis) = 0;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPositionOnAxis(position, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPositionOnAxis(position, 1);
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

Vector2 ScrollRect::ContentPosition() const {
    const RectTransform* content = content_.Get();
    return content != nullptr ? content->anchoredPosition() : Vector2{};
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

Vector2 ScrollRect::LocalCursor(const PointerEventData& eventData) const {
    const Canvas* canvas = GetComponentInParent<Canvas>(true);
    const Vector3 world = canvas != nullptr ? canvas->ScreenToWorld(eventData.position)
                                            : Vector3(eventData.position.x, eventData.position.y);
    return viewport().WorldToLocal(world);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled()) {
        return;
    }
    pointerStart_ = LocalCursor(eventData);
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !isActiveAndEnabled()) {
        return;
    }
    Vector2 position = contentStart_ + (LocalCursor(eventData) - pointerStart_);
    const Vector2 offset = Offset(position - ContentPosition());
    position += offset;
    if (movement_ == ScrollMovement::Elastic) {
        const UiRect view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (Axis(offset, axis) != 0) {
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(view.size(), axis));
            }
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    StepMotion(Time::unscaledDeltaTime());
}

void ScrollRect::StepMotion(float dt) {
    if (content_.Get() == nullptr || dt <= 0) {
        return;
    }
    const Vector2 offset = Offset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Axis(velocity_, axis);
            if (movement_ == ScrollMovement::Elastic && Axis(offset, axis) != 0) {
                const float at = Axis(position, axis);
                Axis(position, axis) = SmoothDamp(at, at + Axis(offset, axis), speed, elasticity_, dt);
                if (std::fabs(speed) < kRestSpeed) {
                    speed = 0;
                }
            } else if (inertia_) {
                speed *= std::pow(decelerationRate_, dt);
                if (std::fabs(speed) < kRestSpeed) {
                    speed = 0;
                }
                Axis(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movement_ == ScrollMovement::Clamped) {
            const Vector2 back = Offset(position - ContentPosition());
            position += back;
            for (int axis = 0; axis < 2; ++axis) {
                if (Axis(back, axis) != 0) {
                    Axis(velocity_, axis) = 0;
                }
            }
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia_) {
        const Vector2 dragSpeed = (ContentPosition() - previousPosition_) / dt;
        velocity_ = velocity_ + (dragSpeed - velocity_) * std::min(1.0f, dt * 10);
    }
    previousPosition_ = ContentPosition();
}

} // namespace engine
