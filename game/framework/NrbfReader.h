#pragma once

#include "game/framework/NrbfGraph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game::nrbf {

// Bounds on what one stream may hold. A stream beyond any of them is a decode failure.
struct Limits {
    std::size_t maxBytes = 1u << 20;
    std::size_t maxStringBytes = 1u << 16;
    std::size_t maxArrayLength = 1u << 16;
    std::size_t maxObjects = 1u << 16; // objects and libraries together
    std::size_t maxMembers = 512;      // members of one class
    std::size_t maxDepth = 32;         // records nested inside member values
    std::size_t maxValues = 1u << 16;  // members and array items together, nulls of a run included
};

struct ReadResult {
    std::optional<Graph> graph;
    std::string error; // what was wrong and at which byte, when there is no graph
};

// Reads one MS-NRBF stream strictly: the header, libraries, ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithId, BinaryObjectString, MemberReference, ObjectNull and its
// multiples, single-dimension primitive, string and object arrays, and the end record, with nothing after
// it. Every reference must resolve and every member must hold what its type says. Any other record, an
// unsupported primitive, invalid UTF-8 or a bound crossed is a failure, never a read out of bounds.
ReadResult Read(std::span<const std::uint8_t> bytes, const Limits& limits = {});

} // namespace game::nrbf
