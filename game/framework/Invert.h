#pragma once

#include "engine/core/Component.h"

namespace game {

// Lets a scene binding hide its own object with a true value.
class Invert : public engine::Component {
public:
    void SetInactive(bool value);
};

} // namespace game
