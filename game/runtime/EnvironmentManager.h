#pragma once

#include "game/world/Environment.h"

#include <optional>
#include <utility>
#include <vector>

namespace game {

// The environment of the current map, with the secret-room look laid over the home one. The outdoor ones
// rotate so that a world never repeats the last one and the least used comes next; the rotation lasts as
// long as the process.
class EnvironmentManager {
public:
    // Forest until one is first chosen at the start of a world.
    static inline game::Environment Environment = game::Environment::Forest;

    // Chooses the environment of a new world; after the tutorial it takes three draws of the shared
    // generator.
    static void PickNextEnvironment();
    // Remembers the current environment and makes Secret current; nothing when one is remembered already.
    static void SetToSecretEnvironment();
    // Makes the remembered environment current again and forgets it.
    static void ResetFromSecretEnvironmnet();
    static void SetEnvironment(game::Environment env) { Environment = env; }

    // How often each outdoor environment was picked, plus one, in walking order.
    static inline std::vector<std::pair<game::Environment, int>> envWeight = {
        {game::Environment::Desert, 1}, {game::Environment::Forest, 1}, {game::Environment::Underground, 1}};
    static inline std::optional<game::Environment> previousEnv;
    static inline std::optional<game::Environment> storageEnvForSecret;

    // Back to the state of a fresh process (tests).
    static void ResetRotation();

private:
    static game::Environment PickLeastUsed();
};

} // namespace game
