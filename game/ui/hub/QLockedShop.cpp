#include "game/ui/hub/QLockedShop.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/HubWidgets.h"
#include "game/ui/hub/QHUBAreaUI.h"

namespace game {

namespace {

void Play(const engine::AudioClipRef& clip) {
    if (clip) {
        QAudioManager::CreateAndPlaySfx(clip, 1, 1, 0);
    }
}

void FadeMusic(float volume) {
    QAudioManager::FadeMusicVolume(0, volume, 0.2f, 0);
    QAudioManager::FadeMusicVolume(1, volume, 0.2f, 0);
}

} // namespace

void QLockedShop::Start() {
    const PlayerManager& profile = PlayerManager::Instance();
    if ((restriction == Treasure::TitaniumHammer && profile.HasRepairedTreasureTrove) ||
        (restriction == Treasure::GraphicsWrench && profile.HasRepairedLibrary)) {
        engine::Destroy(gameObject());
        return;
    }
    if (PlayerManager::HasTreasure(restriction)) {
        turnOnRepair();
    } else {
        hub::SetShown(descriptionText ? &descriptionText->gameObject() : nullptr, false);
        hub::SetShown(repairButton.Get(), false);
    }
    PlayerManager::OnTreasureUnlocked.Add(this, &QLockedShop::OnTreasureUnlocked);
}

void QLockedShop::OnDestroy() {
    PlayerManager::OnTreasureUnlocked.RemoveAll(this);
}

void QLockedShop::OnTreasureUnlocked(Treasure) {
    if (PlayerManager::HasTreasure(restriction)) {
        turnOnRepair();
    }
}

void QLockedShop::turnOnRepair() {
    hub::SetShown(descriptionText ? &descriptionText->gameObject() : nullptr, true);
    hub::SetShown(repairButton.Get(), true);
    for (const ShopItem& front : ShopItemInventory::Storefronts()) {
        if (std::get<Shop>(front.MetaData) == tab) {
            hub::SetTerm(descriptionText.Get(), front.Description);
        }
    }
}

void QLockedShop::Repair() {
    PlayerManager& profile = PlayerManager::Instance();
    if (tab == Shop::Library) {
        profile.HasRepairedLibrary = true;
    } else if (tab == Shop::TreasureTrove) {
        profile.HasRepairedTreasureTrove = true;
    } else {
        return;
    }
    SaveLoadManager::Save(true);
    StartRoutine(repair());
}

engine::Routine QLockedShop::repair() {
    hub::SetShown(inputBlocker.Get(), true);
    if (hubAreaController) {
        Play(hubAreaController->repairSound);
    }
    FadeMusic(0.5f);
    if (shopsParent) {
        engine::tween::DOShakePosition(*shopsParent, repairTime, engine::Vector3{0, 40, 0}, 15, 45.0f, false, false)
            .SetEase(engine::tween::Ease::OutQuad);
    }
    // Without a flasher the wait still takes its time, so the blocker always goes.
    QScreenFlasher* flasher = QScreenFlasher::Instance.Get();
    const engine::RoutineHandle flash = flasher != nullptr ? flasher->FadeWhiteIn(repairTime) : engine::RoutineHandle{};
    if (flash.IsRunning()) {
        co_await flash;
    } else {
        co_await engine::Seconds(repairTime);
    }
    if (hubAreaController) {
        Play(hubAreaController->equipSound);
        Play(hubAreaController->purchaseSound);
    }
    FadeMusic(1.0f);
    hub::SetShown(inputBlocker.Get(), false);
    if (QScreenFlasher* after = QScreenFlasher::Instance.Get()) {
        after->FadeWhiteOut(0.3f);
    }
    engine::Destroy(gameObject());
}

} // namespace game
