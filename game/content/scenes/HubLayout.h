#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine

namespace game {
class QHUBAreaUI;
class QHUBScrollArea;
} // namespace game

// The pieces the hub's pages are laid out with, in canvas units from the parent's centre.
namespace game::content::hub {

engine::RectTransform& Box(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                           engine::Vector2 at);
engine::Image& Picture(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 at,
                       const engine::Color& colour, const std::string& sprite = {});
engine::Text& Words(const std::string& name, engine::Transform& parent, const std::string& term, float fontSize,
                    engine::Vector2 size, engine::Vector2 at);

// A page with its title, its scroll view and content area, and its dimmer; the carousel goes on the page.
struct Page {
    engine::RectTransform* root = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Text* title = nullptr;
    engine::GameObject* dimmer = nullptr;
};
Page MakePage(engine::RectTransform& shops, int index, const std::string& titleTerm, bool vertical,
              engine::Vector2 scrollSize, float scrollY, bool lockable = false);
// A second scroll view on a page (the mission strip).
Page MakeStrip(engine::RectTransform& page, engine::Vector2 size, float y);
// Hooks a carousel to its page and its hub.
void Attach(QHUBScrollArea& carousel, const Page& page, QHUBAreaUI& hub);
// The dimmer goes last, over everything else of the page.
void FinishPage(const Page& page);

} // namespace game::content::hub
