#include "game/ui/QOptionsAndSettingsOverlay.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/SaveLoadManager.h"
#include "game/services/LanguageMenu.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QTitleUI.h"

namespace game {

namespace tw = engine::tween;

namespace {

const engine::Color OptionsBackground{0, 0, 0, 0.5f};

bool PopupShowing() {
    const QGenericConfirmOverlay* popup = QGenericConfirmOverlay::Instance.Get();
    return popup != nullptr && popup->gameObject().activeSelf();
}

void SetImageSprite(engine::GameObject& object, const std::string& sprite) {
    if (auto* image = object.GetComponent<engine::Image>()) {
        image->SetSprite(sprite);
    }
}

} // namespace

QOptionsAndSettingsOverlay* QOptionsAndSettingsOverlay::LaunchOptionsOverlay() {
    QOptionsAndSettingsOverlay* overlay = Instance.Get();
    if (overlay != nullptr && !overlay->gameObject().activeSelf()) {
        overlay->gameObject().SetActive(true);
    }
    return overlay;
}

bool QOptionsAndSettingsOverlay::IsShowing() const {
    return gameObject().activeSelf() && !hideWhenStarted;
}

std::string QOptionsAndSettingsOverlay::VersionText(std::string_view version) {
    return engine::Format("{0} ({1})", version, BuildNumber);
}

float QOptionsAndSettingsOverlay::W() const {
    return canvasScaler ? canvasScaler->referenceResolution().x : designWidth;
}

void QOptionsAndSettingsOverlay::Awake() {
    Instance = this;
    QBaseOverlay::Awake();
    allowedToClick = false;
    canvasScaler = GetComponent<engine::CanvasScaler>();
    updateSoundButtons();
    setOverlaysToBaseLocation();
    // The engine refuses to deactivate an object from inside its own activation, so the waking shows
    // nothing and the start hook that follows hides the overlay.
    hideWhenStarted = true;
}

void QOptionsAndSettingsOverlay::Start() {
    QBaseOverlay::Start();
    setOverlaysToBaseLocation();
    if (versionText) {
        versionText->SetText(VersionText(engine::Application::Version()));
    }
    if (hideWhenStarted) {
        hideWhenStarted = false;
        gameObject().SetActive(false);
    }
}

void QOptionsAndSettingsOverlay::OnEnable() {
    if (hideWhenStarted) {
        return;
    }
    QBaseOverlay::OnEnable();
    inSettings = false;
    inLanguages = false;
    setOverlaysToBaseLocation();
    allowedToClick = false;
    bgColor = OptionsBackground;
    tweenBackground(bgColor);
    engine::Ref<QOptionsAndSettingsOverlay> self = this;
    tweenEntireOverlay(optionsOverlay.Get(), 0, openDelay, [self] {
        if (self) {
            self->allowedToClick = true;
        }
    });
}

void QOptionsAndSettingsOverlay::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void QOptionsAndSettingsOverlay::tweenEntireOverlay(engine::RectTransform* panel, float x, float delay,
                                                    std::function<void()> onComplete) {
    if (panel == nullptr) {
        // A missing panel still ends on time, so the guard it releases comes back.
        auto timer = tw::Sequence::Create().AppendInterval(delay + panelSlideTime).SetTarget(*this);
        if (onComplete) {
            timer.OnComplete(std::move(onComplete));
        }
        return;
    }
    auto slide = tw::DOLocalMoveX(*panel, x, panelSlideTime).SetEase(panelMotionTween).SetDelay(delay);
    if (onComplete) {
        slide.OnComplete(std::move(onComplete));
    }
}

void QOptionsAndSettingsOverlay::slidePanels(float optionsX, float settingsX, float languagesX,
                                             std::function<void()> languagesArrived) {
    engine::Ref<QOptionsAndSettingsOverlay> self = this;
    tweenEntireOverlay(optionsOverlay.Get(), optionsX, 0, [self] {
        if (self) {
            self->allowedToClick = true;
        }
    });
    tweenEntireOverlay(settingsOverlay.Get(), settingsX, 0);
    tweenEntireOverlay(languagesOverlay.Get(), languagesX, 0, std::move(languagesArrived));
}

void QOptionsAndSettingsOverlay::setOverlaysToBaseLocation() {
    for (engine::RectTransform* panel :
         {optionsOverlay.Get(), settingsOverlay.Get(), languagesOverlay.Get()}) {
        if (panel != nullptr) {
            // A slide left over from the last closing must not carry the panel off again.
            tw::KillTweensOf(static_cast<engine::Transform&>(*panel));
            panel->SetLocalPosition({W(), 0, 0});
        }
    }
}

void QOptionsAndSettingsOverlay::tweenBackground(const engine::Color& color) {
    if (bg) {
        tw::DOColor(*bg, color, bgTweenTime).SetEase(tw::Ease::Linear).SetIgnoreTimeScale(true);
    }
}

void QOptionsAndSettingsOverlay::updateSoundButtonForState(engine::Button* button,
                                                           const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    engine::Transform& holder = button->transform();
    if (holder.childCount() == 0) {
        SetImageSprite(button->gameObject(), sprite);
        return;
    }
    for (engine::Transform* child : holder.children()) {
        SetImageSprite(child->gameObject(), sprite);
    }
}

void QOptionsAndSettingsOverlay::updateSoundButtons() {
    updateSoundButtonForState(musicButton.Get(), QAudioManager::MusicMuted ? disabledMusic : enabledMusic);
    updateSoundButtonForState(sfxButton.Get(), QAudioManager::SfxMuted ? disabledSfx : enabledSfx);
}

void QOptionsAndSettingsOverlay::OnSettings() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    allowedToClick = false;
    inSettings = true;
    inLanguages = false;
    slidePanels(-W() - padding, 0, W() + padding);
}

void QOptionsAndSettingsOverlay::OnLanguages() {
    if (!allowedToClick) {
        return;
    }
    if (LanguageScreen) {
        LanguageScreen->gameObject().SetActive(true);
    }
    PlayUISfx(KXUISfx::ButtonForward);
    allowedToClick = false;
    inSettings = false;
    inLanguages = true;
    slidePanels(-2 * W() - padding, -W() - padding, 0);
    tweenBackground(bgColorLangs);
}

void QOptionsAndSettingsOverlay::OnCloseLanguages() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    allowedToClick = false;
    inSettings = true;
    inLanguages = false;
    engine::Ref<QOptionsAndSettingsOverlay> self = this;
    slidePanels(-W() - padding, 0, W() + padding, [self] {
        if (self && self->LanguageScreen) {
            self->LanguageScreen->gameObject().SetActive(false);
        }
    });
    tweenBackground(bgColor);
}

void QOptionsAndSettingsOverlay::OnCloseSettings() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonBackward);
    inSettings = false;
    allowedToClick = false;
    // The mute switches are saved with the profile record.
    QDataLoader::TriggerSave();
    slidePanels(0, W(), 2 * W());
}

void QOptionsAndSettingsOverlay::OnCloseOptions() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonBackward);
    allowedToClick = false;
    QDataLoader::TriggerSave();
    tweenEntireOverlay(optionsOverlay.Get(), W(), 0);
    engine::Ref<QOptionsAndSettingsOverlay> self = this;
    const auto hide = [self] {
        if (self) {
            self->allowedToClick = true;
            self->gameObject().SetActive(false);
        }
    };
    if (!bg) {
        tw::Sequence::Create().AppendInterval(closeFadeDelay + bgTweenTime).SetTarget(*this).OnComplete(hide);
        return;
    }
    tw::DOFade(*bg, 0, bgTweenTime).SetEase(tw::Ease::Linear).SetDelay(closeFadeDelay).OnComplete(hide);
}

void QOptionsAndSettingsOverlay::OnToggleMusicMute() {
    toggleMute(AudioType::Music);
}

void QOptionsAndSettingsOverlay::OnToggleSfxMute() {
    toggleMute(AudioType::Sfx);
}

void QOptionsAndSettingsOverlay::toggleMute(AudioType type) {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    const bool muted = type == AudioType::Music ? QAudioManager::MusicMuted : QAudioManager::SfxMuted;
    QAudioManager::MuteAudio(type, !muted);
    updateSoundButtons();
}

void QOptionsAndSettingsOverlay::OnSubmitLanguage() {
    // The music goes even when the guard refuses the scene change below.
    QTitleUI::StopTitleMusic();
    engine::Ref<LanguageMenu> menu = LanguageScreen;
    goToScene("Title", false, [menu] {
        if (menu) {
            menu->ChangeLanguage();
        }
    });
}

void QOptionsAndSettingsOverlay::OnRateUs() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    if (!storePageURL.empty()) {
        engine::Application::OpenURL(storePageURL);
    }
}

void QOptionsAndSettingsOverlay::OnCredits() {
    PlayUISfx(KXUISfx::ButtonForward);
    QEmptySceneGarbageCollector::GoToScene("Credits", creditsFade, true);
    QTitleUI::StopTitleMusic();
}

void QOptionsAndSettingsOverlay::OnResetData() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    engine::Ref<QOptionsAndSettingsOverlay> self = this;
    QGenericConfirmOverlay::SpawnConfirm(
        "Popup/ClearData", "",
        [self] {
            if (self) {
                self->resetData();
            }
        },
        {}, true);
}

void QOptionsAndSettingsOverlay::resetData() {
    SaveLoadManager::SaveDefaultValues();
    QTitleUI::StopTitleMusic();
    GoToTitle();
}

void QOptionsAndSettingsOverlay::OnNotifications() {
    if (!allowedToClick) {
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
}

void QOptionsAndSettingsOverlay::onEscape() {
    // A showing popup takes the key for its own answer; one press must not also move the panels.
    if (PopupShowing()) {
        setCanCallEscapeTrue();
        return;
    }
    if (inLanguages) {
        OnCloseLanguages();
        setCanCallEscapeTrue();
        return;
    }
    if (inSettings) {
        OnCloseSettings();
        setCanCallEscapeTrue();
        return;
    }
    const bool closing = allowedToClick;
    OnCloseOptions();
    if (!closing) {
        // Spent on a running slide: armed again, or the key would stay dead while the options show.
        setCanCallEscapeTrue();
    }
}

} // namespace game
