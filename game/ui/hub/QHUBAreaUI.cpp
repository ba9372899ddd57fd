/*
 * Drives the hub's paging: a scroll request becomes one pageScroll routine, which moves the pages,
 * updates CurrentShop and raises OnShopChange, and the shop pages listen to that event to take or
 * lose focus. The first scroll, begun in Start, also sets off the screen fade, and the page sound
 * stays off until that fade ends. CurrentShop and OnShopChange are static and outlive the scene
 * object, so Start resets the one and OnDestroy leaves the other.
 */
#include "game/ui/hub/QHUBAreaUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/DesignValuesEconomy.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/hub/QHubTutorialOverlay.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

bool Showing(const engine::Component* screen) {
    return screen != nullptr && screen->gameObject().activeSelf();
}

// The button starts or stops taking presses at once, while the fade is still running.
void FadeButton(engine::CanvasGroup* group, float alpha, bool interactable) {
    if (group == nullptr) {
        return;
    }
    engine::tween::DOFade(*group, alpha, QHUBAreaUI::buttonFadeTime).SetEase(engine::tween::Ease::Linear);
    group->SetInteractable(interactable);
}

} // namespace

void QHUBAreaUI::Awake() {
    QBaseOverlay::Awake();
    QScreenFade::CreateInstance();
}

void QHUBAreaUI::Start() {
    // The first scroll's distance is counted from this page, so the scene must be laid out with it
    // in view.
    CurrentShop = Shop::CritterMaster;
    // Added before the scroll below, which raises the event that the fade-in waits for.
    OnShopChange.Add(this, &QHUBAreaUI::fadeInOnFirstScroll);
    Shop target = Shop::Characters;
    // A treasure ready to collect makes the hub open on the treasure page instead of the
    // characters.
    for (const ShopItem& entry : ShopItemInventory::Treasures()) {
        const auto treasure = std::get<Treasure>(entry.MetaData);
        if (!PlayerManager::CanCollectTreasure(treasure)) {
            continue;
        }
        if (treasure == Treasure::TitaniumHammer) {
            PlayerManager::UnlockTreasure(Treasure::TitaniumHammer);
            queueTreasureTutorial = true;
        }
        target = Shop::TreasureTrove;
    }
    scrolling_ = StartRoutine(pageScroll(target));
    startMusic();
}

void QHUBAreaUI::OnDestroy() {
    OnShopChange.RemoveAll(this);
}

void QHUBAreaUI::startMusic() {
    // The loop enters 6.8666665 - 0.2, or about 6.67 seconds, after the intro starts, on a channel
    // of its own.
    if (auto intro = QAudioManager::CreateMusic(0, hubMusicIntro)) {
        intro->SetVolume(1).SetPitch(1).SetDelay(musicStartDelay).SetLoop(false).Play(0);
    }
    QAudioManager::CreateAndPlayMusic(1, hubMusicLoop, 1, 1, loopStartDelay);
    QAudioManager::CreateAndPlayMusic(2, hubAmbience, 0.2f, 1, 0);
}

void QHUBAreaUI::StopHubMusic() {
    for (int channel = 0; channel < 3; ++channel) {
        if (auto music = QAudioManager::GetMusic(channel); music && !music->InPool()) {
            music->Stop(0.5f);
        }
    }
}

void QHUBAreaUI::ScrollUp() {
    scrollTo(static_cast<int>(CurrentShop) - 1);
}

void QHUBAreaUI::ScrollDown() {
    scrollTo(static_cast<int>(CurrentShop) + 1);
}

// A step past either end clamps back to the current page and starts nothing: from page 0, up gives
// -1, then 0.
void QHUBAreaUI::scrollTo(int target) {
    const int clamped = std::clamp(target, 0, ShopCount - 1);
    if (clamped != static_cast<int>(CurrentShop)) {
        scrolling_ = StartRoutine(pageScroll(static_cast<Shop>(clamped)));
    }
}

engine::Routine QHUBAreaUI::pageScroll(Shop target) {
    if (CanPlaySfx && shopChangeSound) {
        QAudioManager::CreateAndPlaySfx(shopChangeSound, 1, 1, 0);
    }
    FadeButton(scrollUp.Get(), 0, false);
    FadeButton(scrollDown.Get(), 0, false);
    // From page 1 to page 3 the distance is 2000. It is added to wherever a page stands, so
    // overlapping scrolls would disturb the result; the buttons stay off until this one ends.
    const float distance = static_cast<float>(static_cast<int>(target) - static_cast<int>(CurrentShop)) * pageSpacing;
    for (const auto& held : shops) {
        if (engine::RectTransform* page = held.Get()) {
            engine::tween::DOAnchorPosY(*page, distance, pageScrollTime)
                .SetRelative()
                .SetEase(engine::tween::Ease::OutQuad);
        }
    }
    // Changed after the distance is worked out and before the event, so listeners that read
    // CurrentShop see the new page.
    CurrentShop = target;
    OnShopChange.Raise(CurrentShop);
    co_await engine::Seconds(pageScrollTime);
    if (static_cast<int>(target) > 0) {
        FadeButton(scrollUp.Get(), 1, true);
    }
    if (static_cast<int>(target) < ShopCount - 1) {
        FadeButton(scrollDown.Get(), 1, true);
    }
}

void QHUBAreaUI::fadeInOnFirstScroll(Shop) {
    // Takes itself off the event, so later scrolls do not fade again.
    OnShopChange.Remove(this, &QHUBAreaUI::fadeInOnFirstScroll);
    const engine::Ref<QHUBAreaUI> self(this);
    QScreenFade::StartFadeToClear(
        1.0f, true,
        [self] {
            if (QHUBAreaUI* hub = self.Get()) {
                hub->onFadedIn();
            }
        },
        1.0f);
}

void QHUBAreaUI::onFadedIn() {
    CanPlaySfx = true;
    if (!queueTreasureTutorial) {
        return;
    }
    const int stars = DesignValues::TreasureData::GetStarForTreasureUnlock(Treasure::TitaniumHammer);
    QHubTutorialOverlay::SpawnHubTutorialOverlay("Tutorial/tutorialTreasureTime", "Tutorial/tutorialTreasureTime_Desc",
                                                 hammerSprite, {}, true, {std::to_string(stars)});
}

// Either popup takes the back key for itself; the hub waits for the next press.
void QHUBAreaUI::onEscape() {
    if (Showing(QGenericConfirmOverlay::Instance.Get()) || Showing(QHubTutorialOverlay::Instance.Get())) {
        setCanCallEscapeTrue();
        return;
    }
    GoToTitle();
}

} // namespace game
