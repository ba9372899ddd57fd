#include "game/framework/KXTime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <unordered_set>

namespace game {

namespace {
struct Clock {
    std::unordered_set<const void*> pauseHolders;
    std::unordered_set<const void*> deepPauseHolders;
    float timeScale = 1.0f;
};

Clock& clock() {
    static Clock state;
    return state;
}

bool Refused(const void* holder) {
    if (holder != nullptr) {
        return false;
    }
    engine::Log::Warning("A pause holder must be an object; a missing one is ignored");
    return true;
}
} // namespace

KXTime::HandleTimeScaleChange KXTime::OnTimeScaleChange;

void KXTime::SetTimeScale(float scale) {
    clock().timeScale = scale;
    OnTimeScaleChange.Raise();
}

void KXTime::Pause(const void* holder) {
    if (Refused(holder)) {
        return;
    }
    auto& holders = clock().pauseHolders;
    if (holders.empty()) {
        SetTimeScale(0.0f);
    }
    holders.insert(holder);
}

void KXTime::UnPause(const void* holder) {
    auto& holders = clock().pauseHolders;
    if (holders.erase(holder) == 0) {
        return;
    }
    if (holders.empty()) {
        SetTimeScale(1.0f);
    }
}

void KXTime::DeepPause(const void* holder) {
    if (Refused(holder)) {
        return;
    }
    auto& holders = clock().deepPauseHolders;
    if (holders.empty()) {
        engine::Time::SetTimeScale(0.0f);
        OnTimeScaleChange.Raise();
    }
    holders.insert(holder);
}

void KXTime::DeepUnPause(const void* holder) {
    auto& holders = clock().deepPauseHolders;
    if (holders.erase(holder) == 0) {
        return;
    }
    if (holders.empty()) {
        engine::Time::SetTimeScale(1.0f);
        OnTimeScaleChange.Raise();
    }
}

float KXTime::deltaTime() {
    return engine::Time::deltaTime() * clock().timeScale;
}

float KXTime::timeScale() {
    return engine::Time::timeScale() * clock().timeScale;
}

bool KXTime::IsDeepPaused() {
    return !clock().deepPauseHolders.empty();
}

bool KXTime::IsPaused() {
    return IsDeepPaused() || !clock().pauseHolders.empty();
}

void KXTime::RemoveAll() {
    clock().pauseHolders.clear();
    clock().deepPauseHolders.clear();
    clock().timeScale = 1.0f;
    engine::Time::SetTimeScale(1.0f);
}

bool KXTime::WaitForSeconds::keepWaiting() {
    timer += KXTime::deltaTime();
    if (timer >= secondsToWait) {
        timer = 0.0f;
        return false;
    }
    return true;
}

} // namespace game
