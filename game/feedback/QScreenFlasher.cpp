/*
 * Drives one full-screen image for fades and strobing. The public calls each start a Fade or
 * Strobe routine, which shows the image, changes its alpha through a tween or a sequence, waits in
 * KXTime and hides it again where needed. Overlapping calls work on the same image, so a caller
 * wanting one at a time has to stop the earlier handle itself.
 */
#include "game/feedback/QScreenFlasher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "game/framework/KXTime.h"

namespace game {

void QScreenFlasher::Awake() {
    Instance = this;
}

void QScreenFlasher::SetAlpha(float alpha) {
    if (auto* image = flashImage.Get()) {
        image->SetColor(image->GetColor().WithAlpha(alpha));
    }
}

void QScreenFlasher::Show(bool shown) {
    if (auto* image = flashImage.Get()) {
        image->gameObject().SetActive(shown);
    }
}

engine::RoutineHandle QScreenFlasher::FadeWhiteIn(float duration) {
    return StartRoutine(Fade(0, 1, duration, engine::Color::White()));
}

engine::RoutineHandle QScreenFlasher::FadeWhiteOut(float duration) {
    return StartRoutine(Fade(1, 0, duration, engine::Color::White()));
}

engine::RoutineHandle QScreenFlasher::FadeBlackIn(float duration) {
    return StartRoutine(Fade(0, 1, duration, engine::Color::Black()));
}

engine::RoutineHandle QScreenFlasher::FadeBlackOut(float duration) {
    return StartRoutine(Fade(1, 0, duration, engine::Color::Black()));
}

engine::RoutineHandle QScreenFlasher::FlashWhite(float duration, float interval, float colorOnTime) {
    return StartRoutine(Strobe(duration, interval, colorOnTime));
}

engine::Routine QScreenFlasher::Fade(float startAlpha, float endAlpha, float duration, engine::Color color) {
    engine::Image* image = flashImage.Get();
    if (image == nullptr) {
        co_return;
    }
    // The color brings its own alpha, so the start alpha is set after it, and both before the
    // tween, which runs from the current alpha.
    image->SetColor(color);
    SetAlpha(startAlpha);
    Show(true);
    auto tween = engine::tween::DOFade(*image, endAlpha, duration);
    // With no duration there is nothing to wait for, and the tween is taken to its end at once.
    if (duration != 0) {
        co_await KXTime::WaitForSeconds(duration);
    } else {
        tween.Complete();
    }
    // A fade in leaves the image shown at full alpha; a later fade out or strobe hides it.
    if (endAlpha == 0) {
        Show(false);
    }
}

engine::Routine QScreenFlasher::Strobe(float duration, float interval, float colorOnTime) {
    if (!flashImage) {
        co_return;
    }
    // FlashWhite(1, 0.1, 0.2) repeats 0.2 seconds on and 0.1 off; with colorOnTime left at -1 it
    // is 0.1 on and 0.1 off.
    const float onTime = colorOnTime == -1.0f ? interval : colorOnTime;
    engine::tween::Sequence strobe;
    if (onTime > 0 || interval > 0) {
        // The sequence's callbacks can outlive this object, so they hold a Ref and check it
        // instead of keeping a bare pointer.
        engine::Ref<QScreenFlasher> self(this);
        strobe = engine::tween::Sequence::Create()
                     .AppendCallback([self] { if (self) { self->SetAlpha(1); } })
                     .AppendInterval(std::max(onTime, 0.0f))
                     .AppendCallback([self] { if (self) { self->SetAlpha(0); } })
                     .AppendInterval(std::max(interval, 0.0f))
                     .SetLoops(-1);
    } else {
        // An endless loop of nothing would spin in one frame.
        engine::Log::Warning("FlashWhite with no on or off time; nothing flashes");
        Show(false);
        co_return;
    }
    Show(true);
    co_await KXTime::WaitForSeconds(duration);
    Show(false);
    // The sequence loops without end, so it has to be killed once the time is up.
    strobe.Kill();
}

} // namespace game
