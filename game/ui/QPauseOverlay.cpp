#include "game/ui/QPauseOverlay.h"

#include "engine/core/GC.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QDebugOverlay.h"
#include "game/framework/QRoutine.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QPortalManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QGoalCanvas.h"

#include <algorithm>
#include <array>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float MusicStopFade = 0.4f;

engine::Color Clear(const engine::Color& color) {
    return {color.r, color.g, color.b, 0};
}

void SetButtonSprite(engine::Button* button, const std::string& sprite) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->SetSprite(sprite);
    }
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

QZubAudioManager* Sounds() {
    return QZubAudioManager::Instance.Get();
}

} // namespace

void QPauseOverlay::Awake() {
    QBaseOverlay::Awake();
    Instance = this;
}

// The overlay manager's wake-up opened the screen so it could publish itself; it starts closed.
void QPauseOverlay::Start() {
    QBaseOverlay::Start();
    gameObject().SetActive(false);
}

void QPauseOverlay::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QPauseOverlay::Pause() {
    const QPlayer* player = QPlayer::Instance.Get();
    if ((player != nullptr && !player->Alive) || QPortalManager::InTransition) {
        return;
    }
    gameObject().SetActive(true);
    PlayUISfx(KXUISfx::ButtonForward);
    ShowMuteStates();
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->DimMusicAndAmbience();
    }
    animateInScale();
    if (bg) {
        // The background fades on its own line, not the base's ease.
        tw::KillTweensOf(*bg);
        bg->SetColor(Clear(bgColor));
        tw::DOColor(*bg, bgColor, bgFadeTime).SetEase(tw::Ease::Linear).SetIgnoreTimeScale(true);
    }
}

void QPauseOverlay::Resume() {
    if (!allowedToClick) {
        return;
    }
    allowedToClick = false;
    PlayUISfx(KXUISfx::ButtonBackward);
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->RestoreMusicAndAmbience();
    }
    animateOutScale();
    engine::Ref<engine::GameObject> self = &gameObject();
    const auto close = [self] {
        if (self) {
            self->SetActive(false);
        }
    };
    if (!bg) {
        Timer(bgFadeTime).OnComplete(close);
        return;
    }
    tw::KillTweensOf(*bg);
    bg->SetColor(bgColor);
    tw::DOColor(*bg, Clear(bgColor), bgFadeTime)
        .SetEase(tw::Ease::Linear)
        .SetIgnoreTimeScale(true)
        .OnComplete(close);
}

void QPauseOverlay::Restart() {
    Ask("Popup/Restart", &QBaseOverlay::GoToGameplay);
}

void QPauseOverlay::Quit() {
    Ask("Popup/Exit", &QBaseOverlay::GoToHub);
}

void QPauseOverlay::Ask(const char* header, void (QPauseOverlay::*leave)()) {
    if (!allowedToClick) {
        return;
    }
    allowedToClick = false;
    PlayUISfx(KXUISfx::ButtonBackward);
    engine::Ref<QPauseOverlay> self = this;
    const bool asked = QGenericConfirmOverlay::SpawnConfirm(
        header, "",
        [self, leave] {
            if (self) {
                self->LeaveRun(leave);
            }
        },
        [self] {
            if (self) {
                self->setAllowedToClickTrue();
            }
        },
        true);
    if (!asked) {
        // Otherwise every button and the back key would stay dead with the game deep-paused.
        engine::Log::Warning(std::string("QPauseOverlay: the popup is busy; \"") + header + "\" was not asked");
        allowedToClick = true;
    }
}

void QPauseOverlay::LeaveRun(void (QPauseOverlay::*leave)()) {
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->StopMainMusicAndAmbience(MusicStopFade);
        sounds->StopSecretMusic(MusicStopFade);
    }
    if (QRoutine* runner = QRoutine::Instance.Get()) {
        runner->StopAllRoutines();
    }
    allowedToClick = true;
    (this->*leave)();
}

void QPauseOverlay::ToggleMusicMute() {
    QAudioManager::MuteAudio(AudioType::Music, !QAudioManager::MusicMuted);
    PlayUISfx(QAudioManager::MusicMuted ? KXUISfx::ButtonBackward : KXUISfx::ButtonForward);
    ShowMuteStates();
    QDataLoader::TriggerSave();
}

void QPauseOverlay::ToggleSfxMute() {
    QAudioManager::MuteAudio(AudioType::Sfx, !QAudioManager::SfxMuted);
    if (!QAudioManager::SfxMuted) {
        PlayUISfx(KXUISfx::ButtonForward);
    }
    ShowMuteStates();
    QDataLoader::TriggerSave();
}

void QPauseOverlay::LaunchDebug() {
    if (QDebugOverlay* debug = QDebugOverlay::Instance.Get()) {
        debug->gameObject().SetActive(true);
        return;
    }
    engine::Log::Warning("QPauseOverlay: no development panel in this scene");
}

void QPauseOverlay::ShowMuteStates() {
    SetButtonSprite(musicButton.Get(), QAudioManager::MusicMuted ? disabledMusic : enabledMusic);
    SetButtonSprite(sfxButton.Get(), QAudioManager::SfxMuted ? disabledSfx : enabledSfx);
}

void QPauseOverlay::OnEnable() {
    allowedToClick = true;
    QBaseOverlay::OnEnable();
    KXTime::DeepPause(engine::Ref<QPauseOverlay>(this));
    IsPaused = true;
    OnPauseChange.Raise(true);
    ShowMissions();
}

void QPauseOverlay::OnDisable() {
    engine::GC::Collect();
    KXTime::DeepUnPause(this);
    IsPaused = false;
    OnPauseChange.Raise(false);
}

void QPauseOverlay::ShowMissions() {
    const auto& profile = PlayerManager::Instance();
    const auto& indices = profile.CurrentMissionIndices;
    const std::array<engine::RectTransform*, 3> rows{firstMission.Get(), secondMission.Get(), thirdMission.Get()};
    if (std::any_of(indices.begin(), indices.end(), [](std::int32_t i) { return i == -1; })) {
        // Rows already gone are skipped; the groups keep what they showed.
        for (engine::RectTransform* row : rows) {
            if (row != nullptr) {
                engine::Destroy(row->gameObject());
            }
        }
        return;
    }
    if (!profile.HasFinishedTutorial) {
        SetShown(missionGroup.Get(), false);
        SetShown(allCompleteGroup.Get(), true);
        if (allCompleteGroup) {
            if (auto* text = allCompleteGroup->GetComponentInChildren<engine::Localize>()) {
                text->SetTerm("Popup/FinishTheTutorial");
            }
        }
        return;
    }
    const bool missionsLeft = QGoalCanvas::MissionsLeft();
    SetShown(missionGroup.Get(), missionsLeft);
    SetShown(allCompleteGroup.Get(), !missionsLeft);
    if (!missionsLeft) {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QGoalCanvas::SetStateForGoalItem(rows[i], static_cast<int>(i), starOff, starOn);
    }
}

void QPauseOverlay::onEscape() {
    const auto overlays = engine::GameObject::FindObjectsOfType<QBaseOverlay>();
    int active = 0;
    bool self = false;
    bool goals = false;
    for (const QBaseOverlay* overlay : overlays) {
        if (!overlay->isActiveAndEnabled()) {
            continue;
        }
        ++active;
        self = self || overlay == this;
        goals = goals || dynamic_cast<const QGoalCanvas*>(overlay) != nullptr;
    }
    if (self && (active == 2 || (active == 3 && goals))) {
        Resume();
        return;
    }
    setCanCallEscapeTrue();
}

} // namespace game
