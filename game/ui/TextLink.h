#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

// Tells the scene which link of a rich text was clicked: its id and its visible text.
class TextLink : public engine::Component, public engine::PointerClickHandler {
public:
    // Taken from this object when left empty.
    engine::Ref<engine::Text> text;
    engine::UiEvent<const std::string&, const std::string&> OnLinkClicked;

    // Looks up the link under the current pointer through the camera that saw the press.
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

} // namespace game
