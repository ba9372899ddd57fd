#pragma once

#include "game/world/Environment.h"

#include <cstdint>
#include <optional>

namespace game {

// The unlock rule of a hazard or enemy kind: lowest world number, lowest run row and, when set, the one
// environment it appears in.
struct HazardReq {
    std::int32_t World = 0;
    std::int32_t Row = 0;
    std::optional<game::Environment> Environment;

    constexpr HazardReq(std::int32_t world, std::int32_t row,
                        std::optional<game::Environment> environment = std::nullopt)
        : World(world), Row(row), Environment(environment) {}

    static constexpr bool Passes(const HazardReq& req, std::int32_t world, std::int64_t row,
                                 game::Environment environment) {
        return world >= req.World && row >= req.Row &&
               (!req.Environment.has_value() || *req.Environment == environment);
    }
};

} // namespace game
