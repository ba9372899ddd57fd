#include "game/framework/QDebugManager.h"

#include "game/progression/PlayerManager.h"

namespace game {

QDebugManager::QDebugManager() : QDebugManager(Current()) {}

QDebugManager::QDebugManager(const DebugSwitches& switches) : DebugSwitches(switches), previous_(instance_) {
    instance_ = this;
    if (SkipTutorial) {
        // Set, never cleared: the tutorial stays finished after the switch is turned off.
        PlayerManager::Instance().HasFinishedTutorial = true;
    }
}

QDebugManager::~QDebugManager() {
    if (instance_ == this) {
        instance_ = previous_;
        return;
    }
    // Gone out of turn: the one made after it falls back past it.
    for (QDebugManager* later = instance_; later != nullptr; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
            return;
        }
    }
}

const DebugSwitches& QDebugManager::Current() {
    static const DebugSwitches defaults;
    return instance_ != nullptr ? *instance_ : defaults;
}

} // namespace game
