#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/MoviePlayer.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace game {

// The boot sequence of the "Splash" scene: the publisher's video, then three still screens, each faded in,
// held and faded out, then the switch to "Title". A skip ends the current screen at once.
class QBootupFlowManager : public engine::Component {
public:
    enum class BootupFlowState { JQVideo = 0, KXSplash = 1, WYRSplash = 2, AdDisclaimer = 3 };

    static constexpr float DefaultFadeTime = 0.25f;
    static constexpr float DefaultHangTime = 1.0f;

    BootupFlowState bfState = BootupFlowState::JQVideo;
    bool hasInternet = false;

    // Set on the scene object.
    engine::Ref<engine::GameObject> KXSplash;
    engine::Ref<engine::GameObject> WYRSplash;
    engine::Ref<engine::GameObject> AdDisclaimer;
    engine::Ref<engine::GameObject> SkipButton;

    // Every fade of the sequence (real time) and every hold (engine time); a benchmark sets them to 0.
    float fadeBetweenSplashesTime = DefaultFadeTime;
    float splashHangTime = DefaultHangTime;

    void SkipToNext();
    // Starts the first still screen, as the video's end does.
    void OnJqVidEnded();

    engine::Routine switchToKXSplash();
    engine::Routine waitForKXSplash();
    engine::Routine switchToWYRSplash();
    engine::Routine waitForWYRSplash();
    engine::Routine switchToAdSplash();
    engine::Routine waitForAdSplash();

    void Start() override;

private:
    using Step = engine::Routine (QBootupFlowManager::*)();

    // A callback that starts the step on this manager, if it still lives.
    std::function<void()> Then(Step step);
    void Enter(BootupFlowState state, engine::GameObject* hide, engine::GameObject* show, Step hold);
    engine::Routine Hold(Step next);
    void SkipThenStart(Step step);
};

// The boot video's player: its end starts the first still screen.
class QJQMoviePlayerCallback : public engine::MoviePlayer {
public:
    engine::Ref<QBootupFlowManager> BFManager;

    void OnMovieEnded() override;
};

// Launch-time settings: 60 frames per second and the patch of the saved mission list.
class QAppInit : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;

    void Start() override;
};

} // namespace game
