#pragma once

#include <memory>

namespace engine {
class Template;
}

namespace game {
class QWorldManager;
}

namespace game::content {

// The world's own look: the block sprites of each environment's palette, the skeletons of doors,
// elevators and hazards, the block, part and item templates and the four environment records.
void RegisterWorldContent();

// The scene-set templates of the world view (coin, key, door, elevator, portal, mine part).
void ConfigureWorldView(QWorldManager& view);

// The templates by name, for scenes and tests: "Block", "Crate", "Topper", "Crystal", "BrittleBlock",
// "PhaseBlock", "Turret", "SpinnerTurret", "MineBlock", "Nut", "Key", "SecretRoomDoor", "Elevator", "Portal".
std::shared_ptr<const engine::Template> WorldTemplate(const char* name);

} // namespace game::content
