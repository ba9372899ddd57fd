#pragma once

namespace game::content {

// The text record of the fallback language names (JSON).
inline constexpr const char* LanguageNamesResource = "Text/LanguageNames";

// Registers the game's own content with the current app: its scenes, the templates they use and the folder
// of the pages its web view may show.
void RegisterContent();

// Loads the game's term tables from the content folder of the tree it was built from; the programs call it
// at start, tests load what they need themselves.
void LoadTerms();

} // namespace game::content
