/*
 * Flashes a character from a routine that flips a material value every half period.
 * AddBlinkForDuration puts the component on the renderer's own object, or reuses the one there,
 * sets its timing and starts it; RepeatBlink then calls doBlink, which counts the time and calls
 * Stop when it is used up.
 */
#include "game/feedback/QCharacterBlinker.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include <cmath>

namespace game {

namespace {

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-5f;
}

} // namespace

QCharacterBlinker* QCharacterBlinker::AddBlinkForDuration(engine::GameObject& object, float duration,
                                                          float periodicity) {
    auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    if (renderer == nullptr) {
        engine::Log::Warning(engine::Format("Nothing to blink on '{0}': it has no mesh renderer", object.name()));
        return nullptr;
    }
    auto* blinker = renderer->GetComponent<QCharacterBlinker>();
    if (blinker != nullptr) {
        // The old run ends before the new timing is set, and the value returns to 0, so the first
        // step of the new run switches the flash on.
        blinker->Stop();
    } else {
        blinker = &renderer->gameObject().AddComponent<QCharacterBlinker>();
    }
    blinker->periodicity = periodicity;
    blinker->duration = duration;
    blinker->StartBlinking();
    return blinker;
}

void QCharacterBlinker::Awake() {
    mr = GetComponentInChildren<engine::MeshRenderer>(true);
}

void QCharacterBlinker::OnDestroy() {
    Stop();
}

void QCharacterBlinker::StartBlinking() {
    timer = 0.0f;
    if (!mr) {
        return;
    }
    // Each run carries its own number, and a run whose number is no longer current leaves its
    // loops even though blinking is true again for its successor.
    ++generation;
    blinking = true;
    blinkRoutine = StartRoutine(RepeatBlink(generation, periodicity / 2.0f));
}

engine::Routine QCharacterBlinker::RepeatBlink(unsigned run, float interval) {
    // At once, then on a fixed schedule of scaled time, so steps do not drift with the frame rate.
    double next = engine::Time::timeAsDouble();
    while (blinking && run == generation) {
        doBlink();
        // The due time grows from the last due time, not from now. With an interval of 0.1 from
        // 2.0, a step taken late at 2.13 is still followed by one due at 2.2.
        next += interval;
        // At least a frame per step, so a zero period cannot spin within one frame.
        do {
            co_await engine::NextFrame{};
        } while (blinking && run == generation && engine::Time::timeAsDouble() + 1e-6 < next);
    }
}

void QCharacterBlinker::doBlink() {
    auto* renderer = mr.Get();
    const auto& material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (!material || !material->HasProperty(propName)) {
        return;
    }
    material->SetFloat(propName, Near(material->GetFloat(propName), 0.0f) ? 1.0f : 0.0f);
    // The half period is counted as the step is made, not after it. With duration 1 and
    // periodicity 0.5 the steps fall at 0, 0.25, 0.5 and 0.75 seconds, and the fourth brings the
    // timer to 1 and stops the run.
    timer += periodicity / 2.0f;
    if (timer >= duration && !Near(duration, -1.0f)) {
        Stop();
    }
}

void QCharacterBlinker::Stop() {
    blinking = false;
    if (blinkRoutine.IsRunning()) {
        StopRoutine(blinkRoutine);
    }
    blinkRoutine.Reset();
    if (auto* renderer = mr.Get()) {
        if (const auto& material = renderer->sharedMaterial()) {
            material->SetFloat(propName, 0.0f);
        }
    }
}

} // namespace game
