/*
 * Drops the pointer data and relays the bare drag notice, so a carousel hears of drags on its
 * tiles without the tiles holding a reference to it.
 */
#include "game/ui/hub/QDragEventHandler.h"

#include "engine/ui/ExecuteEvents.h"

namespace game {

void QDragEventHandler::OnDrag(engine::PointerEventData&) {
    engine::SendMessageUpwards<QDragReceiver>(gameObject(), [](QDragReceiver& r) { r.onDrag(); });
}

void QDragEventHandler::OnEndDrag(engine::PointerEventData&) {
    engine::SendMessageUpwards<QDragReceiver>(gameObject(), [](QDragReceiver& r) { r.onDragEnded(); });
}

} // namespace game
