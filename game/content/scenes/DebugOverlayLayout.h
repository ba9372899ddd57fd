#pragma once

namespace game {
class QDebugOverlay;
}

namespace game::content {

// The development panel with its switches, choices and grant buttons, closed.
QDebugOverlay& MakeDebugOverlay();

} // namespace game::content
