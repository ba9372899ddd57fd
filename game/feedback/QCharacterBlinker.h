#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include <string_view>

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace game {

// Makes a character flash by switching its shared material's "_Blink" value on and off.
class QCharacterBlinker : public engine::Component {
public:
    static constexpr std::string_view propName = "_Blink";

    // Starts or restarts blinking of the first mesh renderer in the object or below it; none (with a log
    // line) when there is no such renderer. A duration of -1 blinks until stopped.
    static QCharacterBlinker* AddBlinkForDuration(engine::GameObject& object, float duration, float periodicity);

    // Ends the blinking with "_Blink" back at 0.
    void Stop();

    bool Blinking() const { return blinking; }
    float Timer() const { return timer; }

    void Awake() override;
    void OnDestroy() override;

private:
    void StartBlinking();
    void doBlink();
    engine::Routine RepeatBlink(unsigned run, float interval);

    engine::Ref<engine::MeshRenderer> mr;
    float periodicity = 0.0f;
    float duration = 0.0f;
    float timer = 0.0f;
    bool blinking = false;
    unsigned generation = 0;
    engine::RoutineHandle blinkRoutine;
};

} // namespace game
