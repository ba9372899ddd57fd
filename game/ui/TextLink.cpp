/*
 * Resolves a click to a link in the text, looked up once and then kept, and raises the event only
 * when a link was hit.
 */
#include "game/ui/TextLink.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace game {

void TextLink::OnPointerClick(engine::PointerEventData& eventData) {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
    if (!text) {
        return;
    }
    const auto hit = text->FindLinkAt(engine::EventSystem::CurrentPointerPosition(), eventData.pressEventCamera());
    if (!hit) {
        return;
    }
    OnLinkClicked.Invoke(hit->id, hit->text);
}

} // namespace game
