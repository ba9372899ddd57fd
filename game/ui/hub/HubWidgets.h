#pragma once

#include "engine/core/Color.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

// Small steps the hub's pages repeat on their texts, buttons and images.
namespace game::hub {

// The text shows the term (a Localize is added when missing).
void SetTerm(engine::Text* text, std::string_view term);
// A parameter of the text's term, as it stands (not itself translated).
void SetParameter(engine::Text* text, std::string_view name, std::string value, bool localize = false);
// The text shows the words as they stand, whatever term it had.
void SetPlainText(engine::Text* text, std::string value);
void SetShown(engine::GameObject* object, bool shown);
// The first text under the object, in child order.
engine::Text* FirstText(engine::GameObject& object);
void SetTermOfEveryText(engine::GameObject& object, std::string_view term);
void SetColourOfEveryImage(engine::GameObject& object, const engine::Color& colour);
void SetInteractable(engine::GameObject& object, bool interactable);
engine::Image* OwnImage(engine::GameObject& object);

} // namespace game::hub
