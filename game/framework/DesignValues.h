#pragma once

// The game's tuning tables, one header per group of subjects.
#include "game/framework/DesignValuesCreatures.h"
#include "game/framework/DesignValuesEconomy.h"
#include "game/framework/DesignValuesHazards.h"
#include "game/framework/DesignValuesWorld.h"
