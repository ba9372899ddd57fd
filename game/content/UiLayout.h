#pragma once

#include "engine/core/Color.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

namespace game::content {

// A root canvas over the whole screen at the given drawing order.
engine::GameObject& MakeScreenCanvas(const std::string& name, int sortingOrder);
// The same, drawn by the scene's interface camera like the screens that open over it, so that the drawing
// order holds among them all (a canvas drawn over the cameras would cover every screen). The camera must
// already stand.
engine::GameObject& MakeInterfaceCanvas(const std::string& name, int sortingOrder);
// An image filling its parent's rectangle.
engine::Image& MakeFullScreenImage(const std::string& name, engine::Transform& parent, const engine::Color& color);
// A centred text showing a term; development panels pass localized false to show the text as it stands.
engine::Text& MakeTermText(const std::string& name, engine::Transform& parent, const std::string& term, float size,
                           bool localized = true);
// A button with a term for its label, centred on a point of the parent (in canvas units from its centre).
engine::Button& MakeButton(const std::string& name, engine::Transform& parent, const std::string& term,
                           float x, float y, std::function<void()> onClick, bool localized = true);
// A plain screen: a canvas with a coloured backdrop and a title term; the screen's root object.
engine::GameObject& MakePlainScreen(const std::string& name, const std::string& titleTerm,
                                    const engine::Color& backdrop);

} // namespace game::content
