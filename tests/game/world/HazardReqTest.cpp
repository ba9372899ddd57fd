#include "game/world/HazardReq.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using game::Environment;
using game::HazardReq;

struct PassCase {
    HazardReq req;
    std::int32_t world;
    std::int64_t row;
    Environment environment;
    bool passes;
};

TEST(HazardReqTest, PassesAtOrAboveBothThresholdsInItsEnvironment) {
    const HazardReq anywhere{3, 110};
    const HazardReq forestOnly{1, 20, Environment::Forest};
    const std::vector<PassCase> cases = {
        {anywhere, 3, 110, Environment::Desert, true},
        {anywhere, 3, 109, Environment::Desert, false},
        {anywhere, 2, 10000, Environment::Underground, false},
        {anywhere, 4, 5000000000LL, Environment::Secret, true},
        {forestOnly, 1, 20, Environment::Forest, true},
        {forestOnly, 1, 20, Environment::Desert, false},
        {forestOnly, 5, 999, Environment::Secret, false},
        {forestOnly, 0, 20, Environment::Forest, false},
    };
    for (const PassCase& c : cases) {
        EXPECT_EQ(HazardReq::Passes(c.req, c.world, c.row, c.environment), c.passes)
            << c.world << "/" << c.row << "/" << game::ToString(c.environment);
    }
}

TEST(EnvironmentTest, NamesRoundTripAndUnknownsAreRefused) {
    for (const Environment e :
         {Environment::Desert, Environment::Forest, Environment::Underground, Environment::Secret}) {
        EXPECT_EQ(game::ParseEnvironment(game::ToString(e)), e);
    }
    EXPECT_EQ(game::ToString(static_cast<Environment>(0)), "?");
    EXPECT_EQ(game::ParseEnvironment("desert"), std::nullopt);
}

} // namespace
