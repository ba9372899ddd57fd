/*
 * Drives the title screen from hidden to interactive, then handles its buttons and the back key.
 * Start puts every animated element in its hidden pose, schedules the music and begins the fade;
 * the end of the fade starts Intro, which reveals the logo, then the characters, and finally calls
 * BringInButtons. The poses set by HideForIntro are the starting points of those later moves, so
 * it has to run first. Leaving through Continue stops the routine and fades both music channels.
 */
#include "game/ui/QTitleUI.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/Animator.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/PlayerManager.h"
#include "game/services/JQPopupAgreementManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOptionsAndSettingsOverlay.h"

namespace game {

namespace tw = engine::tween;
using engine::skeleton::SkeletonAnimation;

namespace {

constexpr float MusicFadeOut = 0.5f;
constexpr float SceneFade = 0.2f;
constexpr float LogoHold = 2.0f;

// Null is accepted because any of the skeleton references may be unset on the scene object.
void SetAlpha(SkeletonAnimation* skeleton, float alpha) {
    if (skeleton == nullptr) {
        return;
    }
    engine::Color color = skeleton->GetColor();
    color.a = alpha;
    skeleton->SetColor(color);
}

void PlayEnter(SkeletonAnimation* skeleton) {
    if (skeleton == nullptr) {
        return;
    }
    skeleton->state().SetAnimation(0, QTitleUI::enterClip, false);
    // Queued on the same track, so the idle clip follows the enter clip instead of replacing it.
    skeleton->state().AddAnimation(0, QTitleUI::idleClip, false, 0);
}

void SetAnimatorOn(engine::RectTransform& button, bool on) {
    if (auto* animator = button.GetComponent<engine::Animator>()) {
        animator->SetEnabled(on);
    }
}

// An empty translation counts as a missing one, which lets MoreGamesURL fall through to the base
// language.
std::optional<std::string> NonEmpty(std::optional<std::string> text) {
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

std::array<SkeletonAnimation*, 6> QTitleUI::Characters() const {
    return {pipwickAnim.Get(), hostAnim.Get(), refAnim.Get(),
            dashelAnim.Get(),  vornAnim.Get(), joryAnim.Get()};
}

void QTitleUI::Start() {
    QBaseOverlay::Start();
    HideForIntro();
    StartMusic();
    engine::Ref<QTitleUI> self = this;
    // The fade lasts 3.337 - 1.7 + 0.3 = 1.937 s. The screen may be destroyed or switched off in
    // that time, so both are checked before a routine is started on it.
    QScreenFade::StartFadeToClear(fadeInTime, false, [self] {
        if (self && self->gameObject().activeInHierarchy()) {
            self->StartRoutine(self->Intro());
        }
    });
}

void QTitleUI::HideForIntro() {
    const float ratio =
        static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // A 1536 by 2048 screen gives 1.33 and enlarges the logo by a tenth; 1080 by 1920 gives 1.78
    // and leaves it alone.
    if (logoAnim && ratio < wideScreenRatio) {
        logoAnim->transform().SetLocalScale(logoAnim->transform().localScale() * wideScreenLogoScale);
    }
    SetAlpha(logoAnim.Get(), 0);
    for (SkeletonAnimation* character : Characters()) {
        SetAlpha(character, 0);
    }
    if (playButtonRT) {
        // The animator stays off until the pop in BringInButtons has finished, so the idle bounce
        // and the tween never drive the button together.
        SetAnimatorOn(*playButtonRT, false);
        playButtonRT->SetLocalScale({0, 0, 0});
    }
    if (playButtonRingRT) {
        playButtonRingRT->SetLocalScale({0, 0, 0});
    }
    if (settingsButtonRT) {
        settingsButtonRT->SetAnchoredPosition(
            {-settingsButtonRT->rect().width, settingsButtonRT->anchoredPosition().y});
    }
    if (moreButtonRT) {
        moreButtonRT->SetAnchoredPosition({moreButtonRT->rect().width, moreButtonRT->anchoredPosition().y});
    }
    if (ppButtonRT) {
        // Mirrors y, for example from 60 to -60; BringInButtons negates it once more to get the
        // original height back.
        ppButtonRT->SetAnchoredPosition(
            {ppButtonRT->anchoredPosition().x, -ppButtonRT->anchoredPosition().y});
    }
}

void QTitleUI::StartMusic() {
    // Intro and loop go on separate channels and are both scheduled now, so the handover at 8.63 s
    // needs no later call.
    if (auto intro = QAudioManager::CreateMusic(0, titleMusicIntro)) {
        intro->SetVolume(1).SetPitch(1).SetDelay(musicStartDelay).SetLoop(false).Play(0);
    }
    QAudioManager::CreateAndPlayMusic(1, titleMusicLoop, 1, 1, loopMusicDelay);
}

engine::Routine QTitleUI::Intro() {
    PlayEnter(logoAnim.Get());
    // The enter clip gets a frame to pose the skeleton before it turns visible; otherwise the pose
    // from before the clip could flash up. The characters below get the same treatment.
    co_await engine::NextFrame();
    SetAlpha(logoAnim.Get(), 1);
    // Real time, so a changed game time scale does not stretch the logo's solo.
    co_await engine::RealSeconds(LogoHold);
    for (SkeletonAnimation* character : Characters()) {
        PlayEnter(character);
    }
    co_await engine::NextFrame();
    for (SkeletonAnimation* character : Characters()) {
        SetAlpha(character, 1);
    }
    BringInButtons();
}

void QTitleUI::BringInButtons() {
    if (playButtonRT) {
        engine::Ref<engine::RectTransform> play = playButtonRT;
        // The delays overlap on purpose of order: play and its ring run from 0.3 to 0.7 s,
        // settings and privacy from 0.5 to 0.8 s, more games from 0.6 to 0.9 s.
        tw::DOScale(*playButtonRT, 1.0f, 0.4f).SetEase(tw::Ease::OutBack).SetDelay(0.3f).OnComplete([play] {
            if (play) {
                SetAnimatorOn(*play, true);
            }
        });
    }
    if (playButtonRingRT) {
        tw::DOScale(*playButtonRingRT, 1.0f, 0.4f).SetEase(tw::Ease::OutBack).SetDelay(0.3f);
    }
    if (settingsButtonRT) {
        tw::DOAnchorPosX(*settingsButtonRT, 1.0f, 0.3f).SetEase(tw::Ease::OutQuint).SetDelay(0.5f);
    }
    if (moreButtonRT) {
        tw::DOAnchorPosX(*moreButtonRT, 0.0f, 0.3f).SetEase(tw::Ease::OutQuint).SetDelay(0.6f);
    }
    if (ppButtonRT) {
        tw::DOAnchorPosY(*ppButtonRT, -ppButtonRT->anchoredPosition().y, 0.3f)
            .SetEase(tw::Ease::OutBack)
            .SetDelay(0.5f);
    }
}

void QTitleUI::StopTitleMusic() {
    for (int channel : {0, 1}) {
        // Music already back in the pool is passed over, since it has finished on this channel.
        if (auto music = QAudioManager::GetMusic(channel); music && !music->InPool()) {
            music->Stop(MusicFadeOut);
        }
    }
}

void QTitleUI::Continue() {
    // A second tap during the scene fade would otherwise request another scene change.
    if (playButtonPressed) {
        return;
    }
    playButtonPressed = true;
    // Ends an Intro still under way, so it reveals nothing more while the scene is leaving.
    StopAllRoutines();
    PlayUISfx(KXUISfx::ButtonForward);
    StopTitleMusic();
    const bool finishedTutorial = PlayerManager::Instance().HasFinishedTutorial;
    QEmptySceneGarbageCollector::GoToScene(finishedTutorial ? "Hub" : "Gameplay", SceneFade, true);
}

void QTitleUI::Options() {
    QOptionsAndSettingsOverlay* options = QOptionsAndSettingsOverlay::LaunchOptionsOverlay();
    if (options == nullptr) {
        engine::Log::Warning("Title: this scene has no options overlay; the options button does nothing");
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    options->TitleOverlay = this;
}

std::optional<std::string> QTitleUI::MoreGamesURL() {
    if (auto current = NonEmpty(engine::Localization::TryTranslate(moreGamesURLTerm))) {
        return current;
    }
    const auto& languages = engine::Localization::Languages();
    if (languages.empty()) {
        return std::nullopt;
    }
    // The first language in the list serves as the base one; the check above keeps front() off an
    // empty list.
    return NonEmpty(engine::Localization::TryTranslate(moreGamesURLTerm, languages.front().name));
}

void QTitleUI::OpenMoreGamesPage() {
    // Looked up when the player confirms, not when the question opens, so it follows the language
    // in force at that moment.
    const std::optional<std::string> address = MoreGamesURL();
    if (!address) {
        engine::Log::Warning(
            engine::Format("Title: \"{0}\" holds no address; no page opens", moreGamesURLTerm));
        return;
    }
    engine::Application::OpenURL(*address);
}

void QTitleUI::MoreGames() {
    PlayUISfx(KXUISfx::ButtonForward);
    QGenericConfirmOverlay::SpawnConfirm("HQO/MoreGamesBody", "", &QTitleUI::OpenMoreGamesPage, {}, true);
}

void QTitleUI::OpenPrivacyPolicy() {
    JQPopupAgreementManager::ShowAgreementInWindow(JQPopupAgreementManager::Anchor::textBox_priv_a);
}

void QTitleUI::OpenTOU() {
    JQPopupAgreementManager::ShowAgreementInWindow(JQPopupAgreementManager::Anchor::textBox_tou_a);
}

void QTitleUI::onEscape() {
    const QOptionsAndSettingsOverlay* options = QOptionsAndSettingsOverlay::Instance.Get();
    if (options != nullptr && options->IsShowing()) {
        // The options take the key themselves.
        setCanCallEscapeTrue();
        return;
    }
    PlayUISfx(KXUISfx::ButtonBackward);
    engine::Ref<QTitleUI> self = this;
    // Given to the popup as its second callback and also called directly when the popup refuses.
    // It holds a reference rather than a bare pointer because the answer may come after this
    // screen is gone.
    const auto rearm = [self] {
        if (self) {
            self->setCanCallEscapeTrue();
        }
    };
    // A busy popup refuses the question; without the re-arm the key would be dead for the rest of the scene.
    if (!QGenericConfirmOverlay::SpawnConfirm(
            "Popup/QuitApp", "", [] { engine::Application::Quit(); }, rearm, true)) {
        rearm();
    }
}

} // namespace game
