#pragma once

#include "engine/render/Rect.h"

namespace engine {

// Interface rectangles are the engine's rectangles: from the lower left corner, y upward.
using UiRect = Rect;

} // namespace engine
