#include "game/runtime/EnvironmentManager.h"

namespace game {

void EnvironmentManager::SetToSecretEnvironment() {
    if (remembered) {
        return;
    }
    remembered = Environment;
    Environment = game::Environment::Secret;
}

void EnvironmentManager::ResetFromSecretEnvironmnet() {
    if (!remembered) {
        return;
    }
    Environment = *remembered;
    remembered.reset();
}

} // namespace game
