#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

// A full-screen white or black image for flashes. Each operation starts a routine and returns its
// handle; waits are in game time and operations do not stop one another.
class QScreenFlasher : public engine::Component {
public:
    // The flasher made last; not cleared when it goes.
    static inline engine::Ref<QScreenFlasher> Instance;

    // Set on the scene object.
    engine::Ref<engine::Image> flashImage;

    engine::RoutineHandle FadeWhiteIn(float duration);
    engine::RoutineHandle FadeWhiteOut(float duration);
    engine::RoutineHandle FadeBlackIn(float duration);
    engine::RoutineHandle FadeBlackOut(float duration);
    // Alpha 1 for colorOnTime (-1: the interval) and alpha 0 for interval, in turn, for duration seconds.
    engine::RoutineHandle FlashWhite(float duration, float interval, float colorOnTime = -1.0f);

    void Awake() override;

private:
    engine::Routine Fade(float startAlpha, float endAlpha, float duration, engine::Color color);
    engine::Routine Strobe(float duration, float interval, float colorOnTime);
    void SetAlpha(float alpha);
    void Show(bool shown);
};

} // namespace game
