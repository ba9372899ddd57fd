#pragma once

namespace game::content {

// Registers the game's own content with the current app: its scenes and the templates they use.
void RegisterContent();

} // namespace game::content
