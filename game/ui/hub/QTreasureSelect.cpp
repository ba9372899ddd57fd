#include "game/ui/hub/QTreasureSelect.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Animator.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/framework/DesignValuesEconomy.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/HubColours.h"
#include "game/ui/hub/HubWidgets.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/ShopTiles.h"

#include <string>

namespace game {

namespace {

constexpr const char* kUnknown = "Shop/Shop.Unknown";
constexpr engine::Color kDimmed{0.2f, 0.2f, 0.2f, 1.0f};
constexpr engine::Vector3 kPunch{0.3f, 0.3f, 0.3f};

void SetAnimatorEnabled(engine::GameObject& object, bool enabled) {
    if (auto* animator = object.GetComponent<engine::Animator>()) {
        animator->SetEnabled(enabled);
    }
}

} // namespace

void QTreasureSelect::populateContent(engine::RectTransform*) {
    currentTreasure.clear();
    for (const ShopItem& entry : ShopItemInventory::Treasures()) {
        if (!entry.LockedOnStart) {
            currentTreasure.push_back(&entry);
        }
    }
    content.assign(currentTreasure.size(), nullptr);
    if (!tileTemplate || !scrollRectContentArea) {
        engine::Log::Error("TreasureTrove page: no tile template or content area; the page stays empty");
        content.clear();
        return;
    }
    for (std::size_t i = 0; i < currentTreasure.size(); ++i) {
        const ShopItem& entry = *currentTreasure[i];
        const auto treasure = std::get<Treasure>(entry.MetaData);
        content[i] = &hub::MakeTile(*tileTemplate, *scrollRectContentArea, entry, ToString(treasure), treasureIcons,
                                    !PlayerManager::HasTreasure(treasure));
    }
    destroyTile(&tileTemplate->gameObject());
    if (PlayerManager::HasTreasure(Treasure::TitaniumHammer) ||
        PlayerManager::CanCollectTreasure(Treasure::TitaniumHammer)) {
        hub::SetTerm(shopTitle.Get(), "Shop/Shop.TreasureTrove");
    }
}

int QTreasureSelect::initialPosition() const {
    for (std::size_t i = 0; i < currentTreasure.size(); ++i) {
        if (PlayerManager::CanCollectTreasure(std::get<Treasure>(currentTreasure[i]->MetaData))) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

const ShopItem* QTreasureSelect::focusedEntry() const {
    const int index = getIndex();
    if (index < 0 || index >= static_cast<int>(currentTreasure.size())) {
        return nullptr;
    }
    return currentTreasure[static_cast<std::size_t>(index)];
}

bool QTreasureSelect::previousOwned(std::size_t index) const {
    return index > 0 && PlayerManager::HasTreasure(std::get<Treasure>(currentTreasure[index - 1]->MetaData));
}

void QTreasureSelect::onIndexChanged() {
    const ShopItem* entry = focusedEntry();
    if (entry == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(getIndex());
    currentSelected = std::get<Treasure>(entry->MetaData);
    hub::SetTerm(currentSelectedText.Get(), entry->Name);
    for (std::size_t i = 0; i < entry->DescriptionParams.size(); ++i) {
        hub::SetParameter(currentSelectedDesc.Get(), std::to_string(i), entry->DescriptionParams[i]);
    }
    hub::SetTerm(currentSelectedDesc.Get(), entry->Description);
    engine::GameObject* collect = collectButton ? &collectButton->gameObject() : nullptr;
    if (PlayerManager::CanCollectTreasure(currentSelected)) {
        hub::SetTerm(currentSelectedDesc.Get(), kUnknown);
        if (collect != nullptr) {
            collect->SetActive(true);
            hub::SetInteractable(*collect, true);
            SetAnimatorEnabled(*collect, true);
        }
        hub::SetShown(starTilUnlockObject.Get(), false);
        return;
    }
    if (!PlayerManager::HasTreasure(currentSelected)) {
        if (!previousOwned(index)) {
            hub::SetTerm(currentSelectedText.Get(), kUnknown);
        }
        hub::SetPlainText(currentSelectedDesc.Get(), "");
        hub::SetShown(collect, false);
        hub::SetShown(starTilUnlockObject.Get(), true);
        hub::SetPlainText(starTilUnlockText.Get(),
                          engine::Format("{0}", DesignValues::TreasureData::GetStarForTreasureUnlock(currentSelected)));
        return;
    }
    hub::SetShown(collect, false);
    hub::SetShown(starTilUnlockObject.Get(), false);
}

void QTreasureSelect::onFocused(bool focused) {
    hub::SetShown(currentSelectedText ? &currentSelectedText->gameObject() : nullptr, focused);
    hub::SetShown(currentSelectedDesc ? &currentSelectedDesc->gameObject() : nullptr, focused);
    if (!focused) {
        hub::SetShown(collectButton ? &collectButton->gameObject() : nullptr, false);
        hub::SetShown(starTilUnlockObject.Get(), false);
    }
}

void QTreasureSelect::Collect() {
    StartRoutine(collect());
}

engine::Routine QTreasureSelect::collect() {
    if (!collectButton) {
        co_return;
    }
    engine::GameObject& button = collectButton->gameObject();
    hub::SetInteractable(button, false);
    const engine::Ref<engine::Transform> tile = currentFocused;
    const Treasure treasure = currentSelected;
    co_await engine::Seconds(0.1f);

    SetAnimatorEnabled(button, false);
    const engine::Ref<engine::RectTransform> shrinking = collectButton;
    engine::tween::DOScale(*collectButton, 0.0f, 0.3f).SetEase(engine::tween::Ease::InBack).OnComplete([shrinking] {
        if (engine::RectTransform* rect = shrinking.Get()) {
            rect->gameObject().SetActive(false);
            rect->SetLocalScale({1, 1, 1});
        }
    });

    if (!tile) {
        PlayerManager::UnlockTreasure(treasure);
        onIndexChanged();
        co_return;
    }
    const engine::Ref<engine::Image> image = tile->gameObject().GetComponent<engine::Image>();
    if (hubAreaController) {
        playClip(hubAreaController->treasureCollectBuildupSound, 1.0f, 1.5f);
    }
    if (image) {
        engine::tween::DOColor(*image, kDimmed, 2.0f);
    }
    auto shake = engine::tween::DOShakePosition(*tile, 1.0f, 10.0f, 20, 45.0f, false, false)
                     .SetEase(engine::tween::Ease::InQuad);
    co_await shake;

    if (hubAreaController) {
        playClip(hubAreaController->treasureCollectSound);
        if (hubAreaController->collectPfx && tile) {
            engine::GameObject& burst = engine::Instantiate(*hubAreaController->collectPfx, tile.Get());
            burst.transform().SetLocalPosition({0, 1, 0});
            burst.transform().SetParent(&hubAreaController->transform(), true);
        }
    }
    if (engine::Image* shown = image.Get()) {
        engine::tween::KillTweensOf(*shown);
        shown->SetColor(hub::Usable);
    }
    if (engine::Transform* punched = tile.Get()) {
        engine::tween::DOPunchScale(*punched, kPunch, 0.75f, 10, 10.0f);
    }
    PlayerManager::UnlockTreasure(treasure);
    onIndexChanged();
}

} // namespace game
