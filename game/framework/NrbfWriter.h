#pragma once

#include "game/framework/NrbfGraph.h"

#include <cstdint>
#include <vector>

namespace game::nrbf {

// Writes a graph as an MS-NRBF stream: the header, each object once under its own id (the root first, then
// the objects it refers to in the order they are met), libraries just before their first use, a class's
// full metadata the first time and a ClassWithId after that, strings inline where first met, and the end
// record. A graph that breaks its own member types is a programming error: std::invalid_argument.
std::vector<std::uint8_t> Write(const Graph& graph);

} // namespace game::nrbf
