#pragma once

namespace game::content {

// The game's synthesised sounds, effect templates, scenery records and hat sprites.
void RegisterFeedbackContent();

} // namespace game::content
