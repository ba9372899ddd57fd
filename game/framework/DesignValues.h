#pragma once

// The game's tuning tables, one header per group of subjects.
#include "game/framework/DesignValuesHazards.h"
#include "game/framework/DesignValuesWorld.h"
