#include "game/runtime/EnvironmentManager.h"

#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"

#include <algorithm>

namespace game {

void EnvironmentManager::PickNextEnvironment() {
    if (QDebugManager::ForceNextEnvironment) {
        Environment = QDebugManager::EnvToForce;
        QDebugManager::ForceNextEnvironment = false;
    } else if (!PlayerManager::Instance().HasFinishedTutorial) {
        Environment = game::Environment::Desert;
    } else {
        Environment = PickLeastUsed();
    }
    previousEnv = Environment;
    storageEnvForSecret.reset();
}

game::Environment EnvironmentManager::PickLeastUsed() {
    struct Drawn {
        game::Environment env;
        int draw;
    };
    std::vector<Drawn> order;
    for (const auto& [env, weight] : envWeight) {
        order.push_back({env, Zub2RandomUtilities::SharedRandom().Next()});
    }
    std::stable_sort(order.begin(), order.end(), [](const Drawn& a, const Drawn& b) { return a.draw < b.draw; });
    if (previousEnv) {
        std::erase_if(order, [](const Drawn& d) { return d.env == *previousEnv; });
    }
    const auto weightOf = [](game::Environment env) -> int& {
        return std::find_if(envWeight.begin(), envWeight.end(), [env](const auto& e) { return e.first == env; })
            ->second;
    };
    game::Environment chosen = order.front().env;
    for (const Drawn& candidate : order) {
        if (weightOf(candidate.env) < weightOf(chosen)) {
            chosen = candidate.env;
        }
    }
    weightOf(chosen) += 1;
    return chosen;
}

void EnvironmentManager::SetToSecretEnvironment() {
    if (storageEnvForSecret) {
        return;
    }
    storageEnvForSecret = Environment;
    Environment = game::Environment::Secret;
}

void EnvironmentManager::ResetFromSecretEnvironmnet() {
    if (!storageEnvForSecret) {
        return;
    }
    Environment = *storageEnvForSecret;
    storageEnvForSecret.reset();
}

void EnvironmentManager::ResetRotation() {
    Environment = game::Environment::Forest;
    envWeight = {{game::Environment::Desert, 1}, {game::Environment::Forest, 1}, {game::Environment::Underground, 1}};
    previousEnv.reset();
    storageEnvForSecret.reset();
}

} // namespace game
