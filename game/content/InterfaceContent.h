#pragma once

#include <string>
#include <string_view>

namespace game::content {

// The prize wheel's clips ("Audio/spinnerStart", ...), its burst templates and the icon sprites of the
// interface.
void RegisterInterfaceContent();

// Sprite names of the reward icons, "UI/Icons/Character/<name>" and "UI/Icons/Hat/<name>".
std::string CharacterIconSprite(std::string_view character);
std::string HatIconSprite(std::string_view hat);

inline constexpr const char* NutBurstPath = "Prefabs/UI/NutBurst";
inline constexpr const char* StarBurstPath = "Prefabs/UI/StarBurst";
inline constexpr const char* NutIconSprite = "UI/Icons/Nut";

} // namespace game::content
