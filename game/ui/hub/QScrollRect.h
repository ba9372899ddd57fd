#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace game {

// A scroll view that can be locked and sent flying to its top or bottom. While locked it drops drags.
class QScrollRect : public engine::ScrollRect {
public:
    bool allowedToScroll = true;

    // Flings the list to its top (bottom); runs onComplete when it comes to rest, or at once when it is
    // already there or locked.
    void SetToTop(std::function<void()> onComplete = {});
    void SetToBottom(std::function<void()> onComplete = {});
    bool InMotion() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void StartMove(float velocityY, std::function<void()> onComplete);
    engine::Routine VelocityMove(float velocityY);
    // Ends a move: the lock goes, the position is clamped and the caller hears of it.
    void FinishMove();

    engine::RoutineHandle move_;
    std::function<void()> moveDone_;
};

} // namespace game
