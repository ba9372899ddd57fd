#pragma once

namespace game::content {

inline constexpr const char* CreditsDiscSprite = "Credits/Disc";

// The credits text (game/content/text/credits.tsv, under the name the roll loads) and the logos' shapes.
void RegisterCreditsContent();

} // namespace game::content
