#pragma once

namespace game {
class QTutorialManager;
}

namespace game::content {

// The tutorial's canvas: the host and its speech bubble at the right edge, the hands on a device below the
// screen's bottom and a glow along each side, all hidden until a lesson shows them.
QTutorialManager& MakeTutorial();

} // namespace game::content
