#pragma once

namespace engine {
class Transform;
}

namespace game {
class LanguageMenu;
}

namespace game::content {

// The language menu for a languages panel, under parent: its buttons in rows of two stacked from the top,
// a submit button below them and, with askFirst, the change question before a change. The host wires the
// menu's OnLanguageChosen (and OnCloseMenu) to what a change means there.
LanguageMenu& MakeLanguageMenu(engine::Transform& parent, bool askFirst = true);

} // namespace game::content
