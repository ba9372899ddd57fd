#include "game/framework/QDebugManager.h"

namespace game {

QDebugManager::QDebugManager(const DebugSwitches& switches) : DebugSwitches(switches) {
    instance_ = this;
}

QDebugManager::~QDebugManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

const DebugSwitches& QDebugManager::Current() {
    static const DebugSwitches defaults;
    return instance_ != nullptr ? *instance_ : defaults;
}

} // namespace game
