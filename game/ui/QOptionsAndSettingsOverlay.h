#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "game/ui/QBaseOverlay.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class CanvasScaler;
class RectTransform;
class Text;
} // namespace engine

namespace game {

enum class AudioType;
class LanguageMenu;
class QTitleUI;

// The options screen over the title: three panels side by side (options, settings, languages) that slide
// across, the mute switches, the language choice, the data reset and the version text.
class QOptionsAndSettingsOverlay : public QBaseOverlay {
public:
    static constexpr int BuildNumber = 41;
    static constexpr float panelSlideTime = 0.5f;
    static constexpr float openDelay = 0.04f;
    static constexpr float bgTweenTime = 0.2f;
    static constexpr float closeFadeDelay = 0.1f;
    static constexpr float creditsFade = 0.2f;
    static constexpr float designWidth = 1080.0f;

    static inline engine::Ref<QOptionsAndSettingsOverlay> Instance;
    static inline engine::tween::Ease panelMotionTween = engine::tween::Ease::InOutBack;

    // The title screen that opened the overlay.
    engine::Ref<QTitleUI> TitleOverlay;
    // Set on the scene object.
    engine::Ref<engine::RectTransform> optionsOverlay;
    engine::Ref<engine::RectTransform> settingsOverlay;
    engine::Ref<engine::RectTransform> languagesOverlay;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> sfxButton;
    std::string enabledMusic;
    std::string disabledMusic;
    std::string enabledSfx;
    std::string disabledSfx;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    float padding = 50;
    engine::Ref<LanguageMenu> LanguageScreen;
    engine::Color bgColorLangs{0, 0, 0, 0.9f};
    // The store page of the app; this build has none.
    std::string storePageURL;

    bool inSettings = false;
    bool inLanguages = false;
    // Set by the creation hook until the start hook has hidden the overlay.
    bool hideWhenStarted = false;

    // Shows the overlay when it exists and is hidden; the overlay, or null when the scene has none.
    static QOptionsAndSettingsOverlay* LaunchOptionsOverlay();
    // Its object is active and past the waking.
    bool IsShowing() const;
    // "<version> (<build>)".
    static std::string VersionText(std::string_view version);

    // Bound to the panels' buttons.
    void OnSettings();
    void OnLanguages();
    void OnCloseLanguages();
    void OnSubmitLanguage();
    void OnRateUs();
    void OnCredits();
    void OnCloseOptions();
    void OnToggleMusicMute();
    void OnToggleSfxMute();
    void OnResetData();
    void OnNotifications();
    void OnCloseSettings();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    void onEscape() override;

private:
    // The design screen's width: the panels' step.
    float W() const;
    void tweenEntireOverlay(engine::RectTransform* panel, float x, float delay,
                            std::function<void()> onComplete = {});
    // Slides the three panels; the options panel's arrival releases the click guard.
    void slidePanels(float optionsX, float settingsX, float languagesX,
                     std::function<void()> languagesArrived = {});
    void setOverlaysToBaseLocation();
    void tweenBackground(const engine::Color& color);
    void updateSoundButtonForState(engine::Button* button, const std::string& sprite);
    void updateSoundButtons();
    void toggleMute(AudioType type);
    void resetData();
};

} // namespace game
