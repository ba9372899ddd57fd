/*
 * Fills the hat carousel and handles buying and wearing a hat. populateContent builds currentHats
 * and content from one filtered list in the same order, so the focus index also picks the entry in
 * currentHats. onIndexChanged copies that entry's hat into currentSelected, the value Buy and
 * Equip act on, so it has to run for the focused tile before either of them. Buy ends in Equip,
 * which calls onIndexChanged again to refresh the buttons and then triggers a save.
 */
#include "game/ui/hub/QHatSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/QDataLoader.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/HubWidgets.h"
#include "game/ui/hub/ShopTiles.h"

namespace game {

void QHatSelect::populateContent(engine::RectTransform* fromTile) {
    if (fromTile != nullptr) {
        tempate = fromTile;
    }
    const bool all = PlayerManager::HasTreasure(Treasure::ChestOHats);
    currentHats.clear();
    for (const ShopItem& entry : ShopItemInventory::Hats()) {
        if (all || !entry.LockedOnStart) {
            // Pointers into the inventory's list are kept, not copies, so the entries must stay in
            // place for as long as the page uses them.
            currentHats.push_back(&entry);
        }
    }
    content.assign(currentHats.size(), nullptr);
    if (!tempate || !scrollRectContentArea) {
        engine::Log::Error("Haberdashery page: no tile template or content area; the page stays empty");
        content.clear();
        return;
    }
    for (std::size_t i = 0; i < currentHats.size(); ++i) {
        const ShopItem& entry = *currentHats[i];
        content[i] = &hub::MakeTile(*tempate, *scrollRectContentArea, entry, ToString(std::get<Hat>(entry.MetaData)),
                                    hatIcons, false);
    }
    // The template goes after the last copy is made, so a later fill has to be handed another tile
    // as fromTile.
    destroyTile(&tempate->gameObject());
}

int QHatSelect::initialPosition() const {
    return hub::PositionOf(currentHats, PlayerManager::CurrentEquippedHat());
}

const ShopItem* QHatSelect::focusedEntry() const {
    const int index = getIndex();
    // An index outside currentHats gives null, on which onIndexChanged leaves the name and the
    // buttons as they are.
    if (index < 0 || index >= static_cast<int>(currentHats.size())) {
        return nullptr;
    }
    return currentHats[static_cast<std::size_t>(index)];
}

void QHatSelect::onIndexChanged() {
    const ShopItem* entry = focusedEntry();
    if (entry == nullptr || !buyButton || !equipButton) {
        return;
    }
    currentSelected = std::get<Hat>(entry->MetaData);
    hub::SetTerm(currentSelectedText.Get(), entry->Name);
    engine::GameObject& buy = buyButton->gameObject();
    engine::GameObject& equip = equipButton->gameObject();
    if (PlayerManager::IsHatUnlocked(currentSelected)) {
        equip.SetActive(true);
        buy.SetActive(false);
        const bool worn = currentSelected == PlayerManager::CurrentEquippedHat();
        hub::SetTermOfEveryText(equip, worn ? "Shop/Shop.Unequip" : "Shop/Shop.Equip");
        return;
    }
    equip.SetActive(false);
    buy.SetActive(true);
    const ShopItem* priced = ShopItemInventory::GetHat(currentSelected);
    hub::ShowPrice(buy, priced != nullptr ? priced->Cost : entry->Cost);
}

// Losing focus hides both buttons, but gaining it shows only the name: which button belongs there
// depends on the hat, and onIndexChanged decides that.
void QHatSelect::onFocused(bool focused) {
    hub::SetShown(currentSelectedText ? &currentSelectedText->gameObject() : nullptr, focused);
    if (!focused) {
        hub::SetShown(buyButton ? &buyButton->gameObject() : nullptr, false);
        hub::SetShown(equipButton ? &equipButton->gameObject() : nullptr, false);
    }
}

// The price is tested here too, so a button left usable by a stale balance sells nothing.
void QHatSelect::Buy() {
    if (PlayerManager::IsHatUnlocked(currentSelected)) {
        return;
    }
    const ShopItem* entry = ShopItemInventory::GetHat(currentSelected);
    // A balance equal to the cost is enough: 500 coins buy a hat that costs 500.
    if (entry == nullptr || static_cast<std::int64_t>(PlayerManager::Instance().CoinCount) < entry->Cost) {
        return;
    }
    // The unlock has to come before Equip, which returns at once for a locked hat.
    PlayerManager::UnlockHat(currentSelected);
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(entry->Cost));
    playPurchaseEffects(0);
    // Equip hands this flag by reference to playEquipEffects, so it must be set before that call.
    justPlayedPurchaseSound = true;
    Equip();
}

void QHatSelect::Equip() {
    if (!PlayerManager::IsHatUnlocked(currentSelected)) {
        return;
    }
    // Slot 0 stands for the tile of the worn hat and is null when none is worn; creating it here
    // lets both branches index it.
    if (currentEquipped.empty()) {
        currentEquipped.emplace_back();
    }
    if (currentSelected == PlayerManager::CurrentEquippedHat()) {
        PlayerManager::EquipHat(Hat::None);
        playUnequipSound();
        removeEquippedCheckmarkFromItem(currentEquipped[0].Get());
        currentEquipped[0] = nullptr;
    } else {
        PlayerManager::EquipHat(currentSelected);
        playEquipEffects(justPlayedPurchaseSound);
        // The old tile loses its checkmark before the slot is overwritten, as the slot is what
        // identifies that tile.
        removeEquippedCheckmarkFromItem(currentEquipped[0].Get());
        currentEquipped[0] = currentFocused;
    }
    onIndexChanged();
    QDataLoader::TriggerSave();
}

} // namespace game
