#pragma once

#include "game/progression/CatalogueTypes.h"

#include <memory>

namespace engine::skeleton {
class SkeletonData;
}

namespace game::content {

// The player objects, one template "PCs/<character>" per playable character, and their sprites.
void RegisterPlayerTemplates();

// The skeleton of a character: every clip the player plays, a body slot showing the character's sprite, a
// "Hat" slot and the skins "Normal" and "Flameless".
std::shared_ptr<const engine::skeleton::SkeletonData> PlayerSkeletonData(PlayableCharacter character);

} // namespace game::content
