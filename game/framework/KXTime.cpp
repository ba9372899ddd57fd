#include "game/framework/KXTime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace game {

namespace {
// A holder given as an engine handle, with the token that expires when its object is destroyed.
struct HandleHold {
    const void* holder;
    std::weak_ptr<const void> life;
    bool deep;
};

struct Clock {
    std::unordered_set<const void*> pauseHolders;
    std::unordered_set<const void*> deepPauseHolders;
    std::vector<HandleHold> handleHolds;
    float timeScale = 1.0f;
    bool releasing = false;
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

void KXTime::ReleaseDestroyedHolders() {
    Clock& state = clock();
    if (state.releasing || state.handleHolds.empty()) {
        return;
    }
    state.releasing = true;
    std::vector<HandleHold> dead;
    std::erase_if(state.handleHolds, [&dead](const HandleHold& hold) {
        if (!hold.life.expired()) {
            return false;
        }
        dead.push_back(hold);
        return true;
    });
    for (const HandleHold& hold : dead) {
        engine::Log::Warning("A pause was still held by a destroyed object; it is released");
        hold.deep ? DeepUnPause(hold.holder) : UnPause(hold.holder);
    }
    state.releasing = false;
}

void KXTime::PauseHeld(const void* holder, std::weak_ptr<const void> life, bool deep) {
    ReleaseDestroyedHolders();
    deep ? DeepPause(holder) : Pause(holder);
    if (holder == nullptr || life.expired()) {
        return; // not an object the engine owns: the plain rule
    }
    auto& holds = clock().handleHolds;
    const bool known = std::any_of(holds.begin(), holds.end(), [&](const HandleHold& hold) {
        return hold.holder == holder && hold.deep == deep;
    });
    if (!known) {
        holds.push_back({holder, std::move(life), deep});
    }
}

void KXTime::Pause(const void* holder) {
    ReleaseDestroyedHolders();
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
    ReleaseDestroyedHolders();
    std::erase_if(clock().handleHolds, [holder](const HandleHold& hold) { return hold.holder == holder && !hold.deep; });
    auto& holders = clock().pauseHolders;
    if (holders.erase(holder) == 0) {
        return;
    }
    if (holders.empty()) {
        SetTimeScale(1.0f);
    }
}

void KXTime::DeepPause(const void* holder) {
    ReleaseDestroyedHolders();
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
    ReleaseDestroyedHolders();
    std::erase_if(clock().handleHolds, [holder](const HandleHold& hold) { return hold.holder == holder && hold.deep; });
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
    ReleaseDestroyedHolders();
    return engine::Time::deltaTime() * clock().timeScale;
}

float KXTime::timeScale() {
    ReleaseDestroyedHolders();
    return engine::Time::timeScale() * clock().timeScale;
}

bool KXTime::IsDeepPaused() {
    ReleaseDestroyedHolders();
    return !clock().deepPauseHolders.empty();
}

bool KXTime::IsPaused() {
    return IsDeepPaused() || !clock().pauseHolders.empty();
}

void KXTime::RemoveAll() {
    clock().handleHolds.clear();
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
