#pragma once

#include "engine/ui/Graphic.h"

namespace game {

// An invisible touch target: it draws nothing and still takes the touches in its rectangle.
class QNonDrawingGraphic : public engine::NonDrawingGraphic {};

} // namespace game
