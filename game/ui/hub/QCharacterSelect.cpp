/*
 * Runs the hub page on which characters are browsed, bought and equipped. populateContent fills
 * currentCharacters and makes one tile per entry, and the focused index picks from that list.
 * onIndexChanged turns the pick into currentSelected and sets the two buttons to match. Buy and
 * Equip act on currentSelected, so onIndexChanged has to run first for the tile in focus. A
 * purchase goes on into Equip, which redraws the buttons and asks for a save.
 */
#include "game/ui/hub/QCharacterSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/QDataLoader.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/hub/HubColours.h"
#include "game/ui/hub/HubWidgets.h"
#include "game/ui/hub/ShopTiles.h"

namespace game {

namespace {

constexpr const char* kUnknown = "Shop/Shop.Unknown";

// Owning this one treasure lifts the disguise from all entries marked LockedOnStart; it does not
// unlock them.
bool Revealed() {
    return PlayerManager::HasTreasure(Treasure::GlitchChip);
}

} // namespace

void QCharacterSelect::populateContent(engine::RectTransform* fromTile) {
    if (fromTile != nullptr) {
        tileTemplate = fromTile;
    }
    const bool unlockLocked = Revealed();
    currentCharacters.clear();
    for (const ShopItem& entry : ShopItemInventory::Characters()) {
        // Entries are held by address, so the inventory's list must outlive the page and keep its
        // items in place.
        currentCharacters.push_back(&entry);
    }
    // Sized to match currentCharacters, so one index serves both lists.
    content.assign(currentCharacters.size(), nullptr);
    if (!tileTemplate || !scrollRectContentArea) {
        engine::Log::Error("Characters page: no tile template or content area; the page stays empty");
        content.clear();
        return;
    }
    for (std::size_t i = 0; i < currentCharacters.size(); ++i) {
        const ShopItem& entry = *currentCharacters[i];
        // The entry must carry a PlayableCharacter, since std::get throws on another type.
        const auto character = std::get<PlayableCharacter>(entry.MetaData);
        content[i] = &hub::MakeTile(*tileTemplate, *scrollRectContentArea, entry, ToString(character),
                                    characterIcons, entry.LockedOnStart && !unlockLocked);
    }
    // The template goes once the tiles are made from it, so a later fill has to bring a new one
    // through fromTile.
    destroyTile(&tileTemplate->gameObject());
}

int QCharacterSelect::initialPosition() const {
    return hub::PositionOf(currentCharacters, PlayerManager::ActiveCharacter());
}

const ShopItem* QCharacterSelect::focusedEntry() const {
    const int index = getIndex();
    // An empty list or an index outside it gives null, on which onIndexChanged leaves the page
    // unchanged.
    if (index < 0 || index >= static_cast<int>(currentCharacters.size())) {
        return nullptr;
    }
    return currentCharacters[static_cast<std::size_t>(index)];
}

void QCharacterSelect::onIndexChanged() {
    const ShopItem* entry = focusedEntry();
    if (entry == nullptr || !buyButton || !equipButton) {
        return;
    }
    currentSelected = std::get<PlayableCharacter>(entry->MetaData);
    const bool hidden = entry->LockedOnStart && !Revealed();
    hub::SetTerm(currentSelectedText.Get(), hidden ? kUnknown : entry->Name);
    engine::GameObject& buy = buyButton->gameObject();
    engine::GameObject& equip = equipButton->gameObject();
    engine::Text* equipLabel = hub::FirstText(equip);
    // The order of the cases matters: active, owned, hidden, then for sale. An owned character can
    // therefore be equipped even while its entry counts as hidden.
    if (currentSelected == PlayerManager::ActiveCharacter()) {
        buy.SetActive(false);
        equip.SetActive(true);
        hub::SetInteractable(equip, false);
        if (auto* image = hub::OwnImage(equip)) {
            image->SetColor(hub::Unusable);
        }
        if (equipLabel != nullptr) {
            equipLabel->SetColor(hub::InactiveText);
            hub::SetTerm(equipLabel, "Shop/Shop.Equipped");
        }
        return;
    }
    if (PlayerManager::IsCharacterUnlocked(currentSelected)) {
        equip.SetActive(true);
        hub::SetInteractable(equip, true);
        if (auto* image = hub::OwnImage(equip)) {
            image->SetColor(hub::Usable);
        }
        if (equipLabel != nullptr) {
            equipLabel->SetColor(hub::ActiveText);
            hub::SetTerm(equipLabel, "Shop/Shop.EquipLC");
        }
        buy.SetActive(false);
        return;
    }
    if (hidden) {
        equip.SetActive(true);
        buy.SetActive(false);
        // Plain words take the label off its term; the active and owned cases set a term again
        // when the focus moves on.
        hub::SetPlainText(equipLabel, "???");
        hub::SetInteractable(equip, false);
        hub::SetColourOfEveryImage(equip, hub::Unusable);
        if (equipLabel != nullptr) {
            equipLabel->SetColor(hub::InactiveText);
        }
        return;
    }
    buy.SetActive(true);
    equip.SetActive(false);
    hub::ShowPrice(buy, entry->Cost);
}

void QCharacterSelect::onFocused(bool focused) {
    hub::SetShown(currentSelectedText ? &currentSelectedText->gameObject() : nullptr, focused);
    // Gaining focus shows no button here, because which of the two belongs on screen is decided in
    // onIndexChanged.
    if (!focused) {
        hub::SetShown(buyButton ? &buyButton->gameObject() : nullptr, false);
        hub::SetShown(equipButton ? &equipButton->gameObject() : nullptr, false);
    }
}

// The price is tested here too, so a button left usable by a stale balance sells nothing.
void QCharacterSelect::Buy() {
    // A second press after a purchase ends here, so the same character is not charged twice.
    if (PlayerManager::IsCharacterUnlocked(currentSelected)) {
        return;
    }
    const ShopItem* entry = ShopItemInventory::GetCharacter(currentSelected);
    // With a cost of 500, a balance of 499 stops here, while 500 passes and leaves 0.
    if (entry == nullptr || static_cast<std::int64_t>(PlayerManager::Instance().CoinCount) < entry->Cost) {
        return;
    }
    // Unlocking has to come before Equip, which refuses a locked character. The coins are also
    // taken before it, so the save it asks for comes after both changes.
    PlayerManager::UnlockCharacter(currentSelected);
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(entry->Cost));
    playPurchaseEffects(purchaseEffectHeight);
    // Set ahead of Equip, which hands it to playEquipEffects.
    justPlayedPurchaseSound = true;
    Equip();
}

void QCharacterSelect::Equip() {
    if (currentSelected == PlayerManager::ActiveCharacter() || !PlayerManager::IsCharacterUnlocked(currentSelected)) {
        return;
    }
    PlayerManager::SetActiveCharacter(currentSelected);
    // Runs after the active character has changed, so the page now finds the selection equipped
    // and disables the button.
    onIndexChanged();
    QDataLoader::TriggerSave();
    playEquipEffects(justPlayedPurchaseSound);
    // The former tile loses its mark before its slot is overwritten with the focused one. On the
    // first equip with an empty list, null is passed and the slot is created afterwards.
    removeEquippedCheckmarkFromItem(currentEquipped.empty() ? nullptr : currentEquipped[0].Get());
    if (currentEquipped.empty()) {
        currentEquipped.emplace_back();
    }
    currentEquipped[0] = currentFocused;
}

} // namespace game
