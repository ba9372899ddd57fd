#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The hit-stop: freezes the engine's clock for a moment of real time or a number of frames. Created on
// first use on the shared host object.
class QGameplaySleep : public engine::Component {
public:
    // The live instance, made on demand unless the last one was destroyed with its scene.
    static QGameplaySleep* Instance();

    // Both are ignored while a freeze runs.
    void Sleep(float seconds);
    void SleepFrames(unsigned int frames);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Ref<QGameplaySleep> instance;
    static bool destroyed;

    bool Sleeping() const;
    engine::Routine SleepFor(float seconds);
    engine::Routine SleepForFrames(unsigned int frames);
    // Back to 1, except under a deep pause of the game clock, which keeps the engine's clock stopped.
    static void Wake();

    engine::RoutineHandle sleepRoutine;
};

} // namespace game
