#include "game/framework/QGameplaySleep.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/KXTime.h"
#include "game/framework/SingletonScriptGenerator.h"

#include <cmath>

namespace game {

engine::Ref<QGameplaySleep> QGameplaySleep::instance;
bool QGameplaySleep::destroyed = false;

QGameplaySleep* QGameplaySleep::Instance() {
    if (!destroyed && !instance) {
        instance = &SingletonScriptGenerator::Create<QGameplaySleep>();
    }
    return instance.Get();
}

void QGameplaySleep::Awake() {
    if (QGameplaySleep* live = instance.Get(); live != nullptr && live != this) {
        engine::Destroy(*this);
        return;
    }
    instance = this;
    destroyed = false;
}

void QGameplaySleep::OnDisable() {
    // A freeze cut off with its object must not leave the engine's clock stopped.
    if (Sleeping()) {
        StopRoutine(sleepRoutine);
        sleepRoutine.Reset();
        Wake();
    }
}

void QGameplaySleep::OnDestroy() {
    if (instance.Get() == this) {
        instance.Reset();
        destroyed = true;
    }
}

bool QGameplaySleep::Sleeping() const {
    return sleepRoutine.IsRunning();
}

void QGameplaySleep::Wake() {
    engine::Time::SetTimeScale(KXTime::IsDeepPaused() ? 0.0f : 1.0f);
}

void QGameplaySleep::Sleep(float seconds) {
    if (!std::isfinite(seconds)) {
        // The clock is stopped for the sleep; a wait that never ends would stop the game for good.
        engine::Log::Error(engine::Format("A gameplay sleep of {0} seconds is ignored", seconds));
        return;
    }
    if (Sleeping()) {
        return;
    }
    sleepRoutine = StartRoutine(SleepFor(seconds));
}

void QGameplaySleep::SleepFrames(unsigned int frames) {
    if (Sleeping()) {
        return;
    }
    sleepRoutine = StartRoutine(SleepForFrames(frames));
}

engine::Routine QGameplaySleep::SleepFor(float seconds) {
    engine::Time::SetTimeScale(0.0f);
    co_await engine::RealSeconds(seconds);
    Wake();
    sleepRoutine.Reset();
}

engine::Routine QGameplaySleep::SleepForFrames(unsigned int frames) {
    engine::Time::SetTimeScale(0.0f);
    for (; frames > 0; --frames) {
        co_await engine::NextFrame{};
    }
    Wake();
    sleepRoutine.Reset();
}

} // namespace game
