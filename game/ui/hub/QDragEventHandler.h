#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// What a carousel offers to the drag messages of its tiles.
class QDragReceiver {
public:
    virtual ~QDragReceiver() = default;
    virtual void onDrag() = 0;
    virtual void onDragEnded() = 0;
};

// Passes the toolkit's drag notices on as the messages "onDrag" and "onDragEnded", up through the object's
// parents to every receiver; none is required.
class QDragEventHandler : public engine::Component, public engine::DragHandler, public engine::EndDragHandler {
public:
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

} // namespace game
