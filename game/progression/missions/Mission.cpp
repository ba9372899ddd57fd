#include "game/progression/Mission.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/progression/PlayerManager.h"

namespace game {

void Mission::onMissionComplete() {
    engine::Log::Info("Mission Complete:" + Name);
    // Detached before the star, so further events of this raise never give a second one.
    UnsubscribeFromEvents();
    PlayerManager::AddStar(Name, Parameters);
}

void Mission::DEBUG_CompleteMission() {
    DEBUG_Complete = true;
    onMissionComplete();
}

bool Mission::BeginSubscription() {
    if (IsComplete() || subscribed) {
        return false;
    }
    subscribed = true;
    return true;
}

bool Mission::EndSubscription() {
    if (!subscribed) {
        return false;
    }
    subscribed = false;
    return true;
}

void Mission::CompleteIfDone() {
    if (IsComplete()) {
        onMissionComplete();
    }
}

float Mission::CountedPercent(std::uint32_t counter, std::uint32_t goal) {
    if (goal == 0) {
        // A goal of nothing (only a damaged record holds one) is reached from the start.
        return 100.0f;
    }
    const std::uint32_t product = counter * 100u;
    return static_cast<float>(product) / static_cast<float>(goal);
}

std::string Mission::CountedCompletion(std::uint32_t counter, std::uint32_t goal) {
    return engine::Format("{0}/{1}", counter, goal);
}

} // namespace game
