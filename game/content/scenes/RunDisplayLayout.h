#pragma once

namespace game {
class QGoalCanvas;
class QPauseOverlay;
} // namespace game

namespace game::content {

// The pause screen, inactive until the scene's overlay manager wakes it. Buttons "Resume", "Restart",
// "Quit", "Music", "Sound" and "Debug".
QPauseOverlay& MakePauseScreen();
// The goals panel of a fresh run; it removes itself when the run does not ask for it. Button "Play".
QGoalCanvas& MakeGoalsPanel();
// The counters (nuts, score, stars, key), the mission banner and the "Pause" button.
void MakeRunDisplay();

} // namespace game::content
