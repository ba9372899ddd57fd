#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/QBaseUI.h"

#include <cstdint>
#include <functional>

namespace engine {
class Canvas;
class GraphicRaycaster;
class Image;
class Text;
} // namespace engine

namespace game {

// The one full-screen cover that fades the picture to black and back, in real time. While it is up it
// swallows every touch; each fade can call back at a chosen fraction of its time.
class QScreenFade : public QBaseUI {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/FadeCanvas";
    // How long the loading text takes to appear or go.
    static constexpr float TextFadeTime = 0.2f;

    // The live cover, or none.
    static inline engine::Ref<QScreenFade> Instance;

    // Set on the template.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> backing;
    engine::Ref<engine::Text> loadingText; // may be absent
    engine::Ref<engine::GraphicRaycaster> PointerRaycaster;

    // Makes the cover from its template when none lives.
    static void CreateInstance();
    // A new fade ends the running one where it stands: its callback and its input release never come.
    // onCutOff, when given, runs instead if this fade is itself ended that way before its callback point.
    static engine::RoutineHandle StartFadeToBlack(float time, bool showLoadingText, std::function<void()> onEnd = {},
                                                  float percentCall = 1.0f, std::function<void()> onCutOff = {});
    static engine::RoutineHandle StartFadeToClear(float time, bool showLoadingText, std::function<void()> onEnd = {},
                                                  float percentCall = 1.0f, std::function<void()> onCutOff = {});
    static void StopAllFades();

    // Whether the cover takes the touches aimed beneath it.
    bool BlocksInput() const;

    void Awake() override;

private:
    struct Request {
        float from = 0;
        float to = 1;
        float delay = 0;
        float time = 0;
        std::function<void()> onEnd;
        float percentCall = 1;
        bool showLoadingText = false;
    };

    static engine::RoutineHandle Begin(Request request, std::function<void()> onCutOff);
    void Stop();
    engine::Routine Fade(Request request, std::uint64_t id);
    engine::Routine FadeText(float from, float to);
    void SetBlockInput(bool block);

    engine::tween::TweenHandle alphaTween_;
    engine::tween::TweenHandle textTween_;
    std::function<void()> onCutOff_;
    // Bumped by every start and stop, so a fade can tell it was superseded from inside its own callback.
    std::uint64_t fadeId_ = 0;
};

} // namespace game
