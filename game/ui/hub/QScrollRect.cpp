#include "game/ui/hub/QScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void QScrollRect::OnEnable() {
    SetToTop();
}

// A move cannot finish while the view is off (its motion stands still), so the lock ends here with it.
void QScrollRect::OnDisable() {
    engine::ScrollRect::OnDisable();
    if (move_.IsRunning()) {
        StopRoutine(move_);
        FinishMove();
    }
}

void QScrollRect::SetToTop(std::function<void()> onComplete) {
    if (allowedToScroll && verticalNormalizedPosition() < 1.0f) {
        StartMove(-static_cast<float>(engine::Screen::width()), std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void QScrollRect::SetToBottom(std::function<void()> onComplete) {
    if (allowedToScroll && verticalNormalizedPosition() > 0.0f) {
        StartMove(static_cast<float>(engine::Screen::width()), std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

bool QScrollRect::InMotion() const {
    return velocity().magnitude() > 0.0f;
}

void QScrollRect::StartMove(float velocityY, std::function<void()> onComplete) {
    if (!gameObject().activeInHierarchy()) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    if (move_.IsRunning()) {
        StopRoutine(move_);
        FinishMove();
    }
    moveDone_ = std::move(onComplete);
    move_ = StartRoutine(VelocityMove(velocityY));
}

engine::Routine QScrollRect::VelocityMove(float velocityY) {
    co_await engine::NextFrame{};
    float position = Clamp01(verticalNormalizedPosition());
    if (std::fabs(position) < 1e-4f) {
        position = 0.01f;
    } else if (std::fabs(position - 1.0f) < 1e-4f) {
        position = 0.99f;
    }
    SetVerticalNormalizedPosition(position);
    SetEnabled(true);
    SetVelocity({0.0f, velocityY});
    allowedToScroll = false;
    while (InMotion()) {
        co_await engine::NextFrame{};
    }
    FinishMove();
}

void QScrollRect::FinishMove() {
    allowedToScroll = true;
    if (auto done = std::exchange(moveDone_, {})) {
        done();
    }
    SetVerticalNormalizedPosition(Clamp01(verticalNormalizedPosition()));
}

void QScrollRect::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (allowedToScroll) {
        engine::ScrollRect::OnInitializePotentialDrag(eventData);
    }
}

void QScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
    if (allowedToScroll) {
        engine::ScrollRect::OnBeginDrag(eventData);
    }
}

void QScrollRect::OnDrag(engine::PointerEventData& eventData) {
    if (allowedToScroll) {
        engine::ScrollRect::OnDrag(eventData);
    }
}

void QScrollRect::OnEndDrag(engine::PointerEventData& eventData) {
    if (allowedToScroll) {
        engine::ScrollRect::OnEndDrag(eventData);
    }
}

} // namespace game
