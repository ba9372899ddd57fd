#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// A scroll view: its content moves inside the viewport when dragged, keeps moving with the drag's speed
// and slows down (velocity × decelerationRate per second), and springs back (elastic) or stops (clamped)
// at the content's ends. Positions are also read and set as normalised positions per axis: 0 shows the
// left or bottom end of the content, 1 the right or top end. Motion runs on real time, in LateUpdate.
// A subclass may override or drop the drag notices.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform& viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    ScrollMovement movementType() const { return movement_; }
    void SetMovementType(ScrollMovement movement) { movement_ = movement; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

    // Content units per second.
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(const Vector2& position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    // The content's rectangle and the viewport's, both in the viewport's local space.
    UiRect ContentBounds() const;
    UiRect ViewBounds() const;
    // Advances the motion by a time step (LateUpdate does this with the frame's real time).
    void StepMotion(float seconds);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    // How far the content must move to be back inside its limits after moving by `delta`.
    Vector2 Offset(const Vector2& delta) const;
    Vector2 LocalCursor(const PointerEventData& eventData) const;
    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
};

} // namespace engine
