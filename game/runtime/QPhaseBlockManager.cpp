#include "game/runtime/QPhaseBlockManager.h"

#include "engine/core/GameObject.h"
#include "game/framework/DesignValues.h"
#include "game/runtime/EnvironmentManager.h"

namespace game {

void QPhaseBlockManager::Start() {
    if (EnvironmentManager::Environment != DesignValues::Phase::Req.Environment) {
        engine::Destroy(*this);
    }
}

} // namespace game
