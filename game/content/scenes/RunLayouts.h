#pragma once

namespace engine {
class GameObject;
}

namespace game {
class QHighScoreMarker;
class QPortalManager;
} // namespace game

namespace game::content {

// The lava object: its slab (whose mesh height the game manager measures), its trigger, its skeleton and
// the breath countdown display, with the kill rule on the slab.
engine::GameObject& MakeLava();
// The portal manager with its backdrops and sounds, and the interface camera it carries over a reload.
QPortalManager& MakePortalManager();
// The best-score banner with its marker.
QHighScoreMarker& MakeHighScoreBanner();

} // namespace game::content
