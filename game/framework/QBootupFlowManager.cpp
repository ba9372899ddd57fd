#include "game/framework/QBootupFlowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/PlayerManager.h"
#include "game/services/QInternetConnection.h"

namespace game {

namespace {

constexpr const char* TitleScene = "Title";

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

} // namespace

void QBootupFlowManager::Start() {
    SetShown(SkipButton.Get(), true);
    engine::Ref<QBootupFlowManager> self = this;
    StartRoutine(QInternetConnection::IsInternetAvailable([self](bool available) {
        if (self) {
            self->hasInternet = available; // kept for later screens; the sequence does not wait for it
        }
    }));
}

std::function<void()> QBootupFlowManager::Then(Step step) {
    engine::Ref<QBootupFlowManager> self = this;
    return [self, step] {
        if (self && self->gameObject().activeInHierarchy()) {
            self->StartRoutine((self.Get()->*step)());
        }
    };
}

void QBootupFlowManager::Enter(BootupFlowState state, engine::GameObject* hide, engine::GameObject* show, Step hold) {
    SetShown(hide, false);
    SetShown(show, true);
    bfState = state;
    QScreenFade::StartFadeToClear(fadeBetweenSplashesTime, false, Then(hold));
}

engine::Routine QBootupFlowManager::Hold(Step next) {
    SetShown(SkipButton.Get(), true);
    co_await engine::Seconds(splashHangTime);
    SetShown(SkipButton.Get(), false);
    if (next == nullptr) {
        QEmptySceneGarbageCollector::GoToScene(TitleScene, fadeBetweenSplashesTime, true);
        co_return;
    }
    QScreenFade::StartFadeToBlack(fadeBetweenSplashesTime, false, Then(next));
}

engine::Routine QBootupFlowManager::switchToKXSplash() {
    Enter(BootupFlowState::KXSplash, nullptr, KXSplash.Get(), &QBootupFlowManager::waitForKXSplash);
    co_return;
}

engine::Routine QBootupFlowManager::waitForKXSplash() {
    co_await Hold(&QBootupFlowManager::switchToWYRSplash);
}

engine::Routine QBootupFlowManager::switchToWYRSplash() {
    Enter(BootupFlowState::WYRSplash, KXSplash.Get(), WYRSplash.Get(), &QBootupFlowManager::waitForWYRSplash);
    co_return;
}

engine::Routine QBootupFlowManager::waitForWYRSplash() {
    co_await Hold(&QBootupFlowManager::switchToAdSplash);
}

engine::Routine QBootupFlowManager::switchToAdSplash() {
    Enter(BootupFlowState::AdDisclaimer, WYRSplash.Get(), AdDisclaimer.Get(), &QBootupFlowManager::waitForAdSplash);
    co_return;
}

engine::Routine QBootupFlowManager::waitForAdSplash() {
    co_await Hold(nullptr);
}

void QBootupFlowManager::OnJqVidEnded() {
    StartRoutine(switchToKXSplash());
}

void QBootupFlowManager::SkipThenStart(Step step) {
    StopAllRoutines();
    QScreenFade::StopAllFades();
    QScreenFade::StartFadeToBlack(fadeBetweenSplashesTime, false, Then(step));
}

void QBootupFlowManager::SkipToNext() {
    SetShown(SkipButton.Get(), false);
    switch (bfState) {
    case BootupFlowState::JQVideo:
        SkipThenStart(&QBootupFlowManager::switchToKXSplash);
        return;
    case BootupFlowState::KXSplash:
        SkipThenStart(&QBootupFlowManager::switchToWYRSplash);
        return;
    case BootupFlowState::WYRSplash:
        SkipThenStart(&QBootupFlowManager::switchToAdSplash);
        return;
    case BootupFlowState::AdDisclaimer:
        StopAllRoutines();
        QScreenFade::StopAllFades();
        QEmptySceneGarbageCollector::GoToScene(TitleScene, fadeBetweenSplashesTime, true);
        return;
    }
}

void QJQMoviePlayerCallback::OnMovieEnded() {
    if (BFManager) {
        BFManager->OnJqVidEnded();
    }
}

void QAppInit::Start() {
    engine::Time::SetTargetFrameRate(TargetFrameRate);
    PlayerManager::PatchMissionList();
}

} // namespace game
