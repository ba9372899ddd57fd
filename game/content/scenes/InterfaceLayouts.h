#pragma once

namespace game {
class QGenericConfirmOverlay;
class QOverlayManager;
} // namespace game

namespace game::content {

// The shared popup on a canvas of its own, inactive until the scene's overlay manager wakes it. Buttons are
// named "Confirm" and "Cancel".
QGenericConfirmOverlay& MakeConfirmPopup();
// The object that wakes the scene's screens when the scene starts.
QOverlayManager& MakeOverlayManager();

} // namespace game::content

namespace game {
class QResultsOverlay;
class QSpinnerOverlay;
} // namespace game

namespace game::content {

// The prize wheel, inactive until woken. Buttons "Spin" (the centre) and "Spin Anywhere" (the whole
// screen, shown once the wheel has come in).
QSpinnerOverlay& MakePrizeWheel();
// The results, inactive until woken. Buttons "Buy Spin", "Earn Spin", "Replay", "Hub" and "Title".
QResultsOverlay& MakeResultsScreen();

} // namespace game::content
