#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace game {

// Passes the pointer's down, up and exit over its object on to whatever the scene binds, with the
// pointer's data.
class QButtonPointerHandler : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler,
                              public engine::PointerExitHandler {
public:
    engine::UiEvent<engine::PointerEventData&> pointerDown;
    engine::UiEvent<engine::PointerEventData&> pointerUp;
    engine::UiEvent<engine::PointerEventData&> pointerExit;

    void OnPointerDown(engine::PointerEventData& eventData) override { pointerDown.Invoke(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { pointerUp.Invoke(eventData); }
    void OnPointerExit(engine::PointerEventData& eventData) override { pointerExit.Invoke(eventData); }
};

} // namespace game
