#pragma once

#include "engine/core/Color.h"

#include <string>

namespace game::content {

// A screen that later work fills: a backdrop, a title and one button that switches to the next scene.
void MakeScreenWithWayOn(const std::string& name, const std::string& titleTerm, const engine::Color& backdrop,
                         const std::string& buttonTerm, const std::string& nextScene, float fadeTime);

} // namespace game::content
