#pragma once

#include "engine/core/Ref.h"
#include "game/framework/OwnEvent.h"
#include "game/ui/QBaseOverlay.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

// The pause screen of the gameplay scene: while it is open, game and engine time stand still, music is
// dimmed, and it shows the current missions, resume, restart, quit and the two mute buttons.
class QPauseOverlay : public QBaseOverlay {
public:
    using HandlePauseChange = void(bool paused);

    static inline engine::Ref<QPauseOverlay> Instance;
    // The pause screen is open.
    static inline bool IsPaused = false;
    // Raised when the screen is enabled (true) and disabled (false), after IsPaused holds the new value.
    static inline EventFor<HandlePauseChange> OnPauseChange;

    static constexpr float bgFadeTime = 0.2f;

    // Set on the scene object; each button's own image shows its state.
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> sfxButton;
    std::string enabledMusic;
    std::string disabledMusic;
    std::string enabledSfx;
    std::string disabledSfx;
    engine::Ref<engine::GameObject> missionGroup;
    // Shown instead of the rows; its localized text is the scene's all-complete term.
    engine::Ref<engine::GameObject> allCompleteGroup;
    engine::Ref<engine::RectTransform> firstMission;
    engine::Ref<engine::RectTransform> secondMission;
    engine::Ref<engine::RectTransform> thirdMission;
    std::string starOff;
    std::string starOn;

    // Opens the pause screen, unless the player is dead or a portal transition runs.
    void Pause();
    void Resume();
    // Each asks first; confirming leaves the run for a fresh one (Restart) or for the hub (Quit).
    void Restart();
    void Quit();
    void ToggleMusicMute();
    void ToggleSfxMute();
    // Opens the development panel.
    void LaunchDebug();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Resumes only when nothing but the pause listener (and the goals panel) is open beside this screen.
    void onEscape() override;

private:
    void Ask(const char* header, void (QPauseOverlay::*leave)());
    void LeaveRun(void (QPauseOverlay::*leave)());
    void ShowMissions();
    void ShowMuteStates();
};

} // namespace game
