#pragma once

#include "game/world/Environment.h"

#include <optional>

namespace game {

// The environment of the current map, with the secret-room look laid over the home one.
class EnvironmentManager {
public:
    // Forest until one is first chosen at the start of a world.
    static inline game::Environment Environment = game::Environment::Forest;

    // Remembers the current environment and makes Secret current; nothing when one is remembered already.
    static void SetToSecretEnvironment();
    // Makes the remembered environment current again and forgets it.
    static void ResetFromSecretEnvironmnet();

private:
    static inline std::optional<game::Environment> remembered;
};

} // namespace game
