/*
 * Switches between two icon objects so that exactly one is active when both are set; a missing one
 * is simply skipped.
 */
#include "game/ui/QShiftButtonIconWithPress.h"

#include "engine/core/GameObject.h"

namespace game {

void QShiftButtonIconWithPress::ShiftIconDown() {
    Show(true);
}

void QShiftButtonIconWithPress::ShiftIconUp() {
    Show(false);
}

void QShiftButtonIconWithPress::Show(bool pressed) {
    if (unpressedIcon) {
        unpressedIcon->SetActive(!pressed);
    }
    if (pressedIcon) {
        pressedIcon->SetActive(pressed);
    }
}

} // namespace game
