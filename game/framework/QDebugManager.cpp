#include "game/framework/QDebugManager.h"

#include "game/progression/PlayerManager.h"

namespace game {

QDebugManager::QDebugManager(const DebugSwitches& switches) : DebugSwitches(switches) {
    instance_ = this;
    if (SkipTutorial) {
        // Set, never cleared: the tutorial stays finished after the switch is turned off.
        PlayerManager::Instance().HasFinishedTutorial = true;
    }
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
