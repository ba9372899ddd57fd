#include "game/framework/RandomUtilities.h"

namespace game {

bool RandomUtilities::FiftyFifty() {
    return engine::Random::value() <= 0.5f;
}

std::string RandomUtilities::URLAntiCacheRandomizer(std::string_view url) {
    const int first = engine::Random::Range(1000000, 8000000);
    const int second = engine::Random::Range(1000000, 8000000);
    return std::string(url) + "?p=" + std::to_string(first) + std::to_string(second);
}

} // namespace game
