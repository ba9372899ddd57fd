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
