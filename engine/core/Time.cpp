#include "engine/core/Time.h"

#include "engine/core/detail/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {

void TimeState::Advance(float frameTime) {
    if (!(frameTime >= 0) || !std::isfinite(frameTime)) {
        frameTime = 0;
    }
    ++frameCount;
    realtime += frameTime;
    realDeltaTime = frameTime;
    unscaledDeltaTime = std::min(frameTime, Time::kMaximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
}

} // namespace detail

namespace {
const detail::TimeState* State() {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    return engine != nullptr ? &engine->time : nullptr;
}
} // namespace

float Time::deltaTime() {
    const auto* s = State();
    if (s == nullptr) {
        return 0;
    }
    return s->inFixedStep ? kFixedDeltaTime : s->deltaTime;
}

float Time::unscaledDeltaTime() {
    const auto* s = State();
    return s != nullptr ? s->unscaledDeltaTime : 0;
}

float Time::realDeltaTime() {
    const auto* s = State();
    return s != nullptr ? s->realDeltaTime : 0;
}

float Time::time() {
    return static_cast<float>(timeAsDouble());
}
float Time::unscaledTime() {
    return static_cast<float>(unscaledTimeAsDouble());
}

double Time::timeAsDouble() {
    const auto* s = State();
    return s != nullptr ? s->time : 0;
}

double Time::unscaledTimeAsDouble() {
    const auto* s = State();
    return s != nullptr ? s->unscaledTime : 0;
}

float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble() {
    const auto* s = State();
    return s != nullptr ? s->realtime : 0;
}

int Time::frameCount() {
    const auto* s = State();
    return s != nullptr ? s->frameCount : 0;
}

float Time::timeScale() {
    const auto* s = State();
    return s != nullptr ? s->timeScale : 1;
}

void Time::SetTimeScale(float scale) {
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->time.timeScale = (scale > 0 && std::isfinite(scale)) ? scale : 0;
    }
}

int Time::targetFrameRate() {
    const auto* s = State();
    return s != nullptr ? s->targetFrameRate : -1;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->time.targetFrameRate = framesPerSecond;
    }
}

bool Time::inFixedTimeStep() {
    const auto* s = State();
    return s != nullptr && s->inFixedStep;
}

} // namespace engine
