#pragma once

#include "engine/core/Component.h"
#include "game/progression/CatalogueTypes.h"

namespace game {

// Tells which critter a display template shows.
class QCritterId : public engine::Component {
public:
    game::Critter Critter = game::Critter::None;
};

} // namespace game
