/*
 * Runs full-screen fades on a single cover that is created on first use. Both start calls go
 * through Begin, which makes sure a cover exists, stops the running fade and starts the Fade
 * routine with a fresh id. Fade blocks input, tweens the backing's alpha, calls back at the chosen
 * fraction and then finishes the rest. Timing uses real seconds and tweens that ignore the time
 * scale, so a paused game still fades.
 */
#include "game/feedback/QScreenFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

void SetAlpha(engine::Graphic& graphic, float alpha) {
    engine::Color color = graphic.color();
    color.a = alpha;
    graphic.SetColor(color);
}

} // namespace

void QScreenFade::Awake() {
    if (Instance && Instance.Get() != this) {
        // There is only ever one cover.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void QScreenFade::CreateInstance() {
    if (Instance) {
        return;
    }
    const auto source = engine::Resources::Load<engine::Template>(TemplatePath);
    if (!source) {
        engine::Log::Error("The screen fade has no cover template; fades only run their callbacks");
        return;
    }
    // Begin reads Instance straight after this call, so it relies on the new cover's Awake having
    // set it.
    engine::Instantiate(*source);
}

engine::RoutineHandle QScreenFade::StartFadeToBlack(float time, bool showLoadingText, std::function<void()> onEnd,
                                                    float percentCall, std::function<void()> onCutOff) {
    return Begin(Request{0, 1, 0, time, std::move(onEnd), percentCall, showLoadingText}, std::move(onCutOff));
}

engine::RoutineHandle QScreenFade::StartFadeToClear(float time, bool showLoadingText, std::function<void()> onEnd,
                                                    float percentCall, std::function<void()> onCutOff) {
    // A fade to clear always hands input back at its callback point.
    auto releaseThenEnd = [onEnd = std::move(onEnd)] {
        // Looked up when the callback runs, as the cover may be gone by then or may never have
        // been made.
        if (Instance) {
            Instance->SetBlockInput(false);
        }
        if (onEnd) {
            onEnd();
        }
    };
    return Begin(Request{1, 0, 0, time, std::move(releaseThenEnd), percentCall, showLoadingText},
                 std::move(onCutOff));
}

engine::RoutineHandle QScreenFade::Begin(Request request, std::function<void()> onCutOff) {
    CreateInstance();
    StopAllFades();
    // With no cover, onEnd runs at once, onCutOff is dropped and the returned handle is empty.
    if (!Instance) {
        // Without a cover the caller's chain still goes on.
        if (request.onEnd) {
            request.onEnd();
        }
        return {};
    }
    QScreenFade& cover = *Instance;
    cover.onCutOff_ = std::move(onCutOff);
    // StopAllFades has already bumped fadeId_, so the id passed here stays current until the next
    // stop.
    return cover.StartRoutine(cover.Fade(std::move(request), cover.fadeId_));
}

void QScreenFade::StopAllFades() {
    if (Instance) {
        Instance->Stop();
    }
}

void QScreenFade::Stop() {
    // Taken out first and run last, so the callback finds the old routine and tweens already
    // stopped and cannot run a second time. A moved-from function may still hold something, hence
    // the explicit reset.
    auto cutOff = std::move(onCutOff_);
    onCutOff_ = {};
    ++fadeId_;
    StopAllRoutines();
    // The stopped fade's tweens must not fight the next fade for the alpha.
    alphaTween_.Kill();
    textTween_.Kill();
    if (cutOff) {
        cutOff();
    }
}

bool QScreenFade::BlocksInput() const {
    // Both switches have to be on: the backing as a target and the raycaster that finds it.
    return backing && backing->raycastTarget() && PointerRaycaster && PointerRaycaster->enabled();
}

void QScreenFade::SetBlockInput(bool block) {
    if (backing) {
        backing->SetRaycastTarget(block);
    }
    if (PointerRaycaster) {
        PointerRaycaster->SetEnabled(block);
    }
}

// For a fade to black of 2 seconds with text and percentCall 0.5, the tween starts at 0, the text
// at 1, onEnd comes at 1.2 and the routine ends at 2.2, because the text's 0.2 seconds are added
// to the waits and not to the tween.
engine::Routine QScreenFade::Fade(Request request, std::uint64_t id) {
    const bool toBlack = request.to > request.from;
    // An earlier fade to black may have left the text visible.
    if (!request.showLoadingText && loadingText) {
        SetAlpha(*loadingText, 0);
    }
    const float percent = std::clamp(request.percentCall, 0.0f, 1.0f);
    const float time = std::max(request.time, 0.0f);
    SetBlockInput(true);
    if (backing) {
        SetAlpha(*backing, request.from);
    }
    if (request.delay > 0) {
        co_await engine::RealSeconds(request.delay);
    }
    // On the way to clear, the text goes first and the picture starts to clear only after it; on
    // the way to black, the text appears just before the callback.
    if (!toBlack && request.showLoadingText) {
        co_await FadeText(1, 0);
    }
    if (backing) {
        alphaTween_ = engine::tween::DOFade(*backing, request.to, time)
                          .SetEase(engine::tween::Ease::Linear)
                          .SetIgnoreTimeScale();
    }
    if (time * percent > 0) {
        co_await engine::RealSeconds(time * percent);
    }
    if (toBlack && request.showLoadingText) {
        co_await FadeText(0, 1);
    }
    if (percent >= 1) {
        // The tween steps after routines in a frame; a callback at the end sees the cover where it ends.
        alphaTween_.Complete();
    }
    // Past the callback point this fade can no longer be cut off.
    onCutOff_ = {};
    if (request.onEnd) {
        request.onEnd();
    }
    if (fadeId_ != id) {
        co_return; // the callback started or stopped a fade, which now owns the cover
    }
    const float rest = time * (1 - percent);
    if (rest > 0) {
        co_await engine::RealSeconds(rest);
    }
    alphaTween_.Complete();
    // Sets the final alpha directly as well, so the cover ends exactly on its target.
    if (backing) {
        SetAlpha(*backing, request.to);
    }
    // After a fade to black the raycaster stays on, so the black cover goes on blocking input
    // until a fade to clear releases it.
    if (!toBlack && PointerRaycaster) {
        PointerRaycaster->SetEnabled(false);
    }
}

// Returns at once when there is no text, so such a fade gains no extra wait.
engine::Routine QScreenFade::FadeText(float from, float to) {
    if (!loadingText) {
        co_return;
    }
    SetAlpha(*loadingText, from);
    textTween_ = engine::tween::DOFade(*loadingText, to, TextFadeTime).SetIgnoreTimeScale();
    co_await engine::RealSeconds(TextFadeTime);
}

} // namespace game
