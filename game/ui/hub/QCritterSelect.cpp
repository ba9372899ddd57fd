/*
 * Runs the critter page on top of the scrolling carousel: tiles come from the catalogue, while the
 * record of what is unlocked and equipped stays in PlayerManager. Scrolling sets currentSelected
 * through onIndexChanged, and Equip then acts on that value. The slot widgets and the equip button
 * are drawn from the record and do not watch it, so a change of critters or slots has to be
 * followed by updateSlotWidgets and onIndexChanged. currentEquipped links a slot number to the
 * tile that carries its mark.
 */
#include "game/ui/hub/QCritterSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/hub/HubColours.h"
#include "game/ui/hub/HubWidgets.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/ShopTiles.h"

#include <string>

namespace game {

namespace {

constexpr const char* kUnknown = "Shop/Shop.Unknown";

// The critter is read before it is taken out, as the slot is what names it. closeGaps checks
// beforehand that one slot is filled and the other empty.
void MoveCritter(int from, int to) {
    const Critter critter = PlayerManager::GetCritterInSlot(from);
    PlayerManager::UnequipCritter(critter);
    PlayerManager::EquipCritter(critter, to);
}

} // namespace

// The base start builds the tiles and adds a single currentEquipped entry; this page needs one per
// slot, so the list is filled up before the marks are drawn.
void QCritterSelect::Start() {
    QHUBScrollArea::Start();
    while (currentEquipped.size() < slotCount) {
        currentEquipped.emplace_back();
    }
    refreshEquippedMarks();
}

// The first start passes no tile and uses the template set in the scene; a rebuild hands in a
// surviving tile to copy instead. The template is destroyed at the end, so a later call needs a
// new one.
void QCritterSelect::populateContent(engine::RectTransform* fromTile) {
    if (fromTile != nullptr) {
        tileTemplate = fromTile;
    }
    const bool all = PlayerManager::HasTreasure(Treasure::CritterCodex);
    currentCritters.clear();
    // The list points into the catalogue, so the entries must stay in place as long as the page
    // uses them.
    for (const ShopItem& entry : ShopItemInventory::Critters()) {
        if (all || !entry.LockedOnStart) {
            currentCritters.push_back(&entry);
        }
    }
    // Sized up front so that content[i] is the tile of currentCritters[i]; focusing and scrolling
    // to a critter count on the two lists matching.
    content.assign(currentCritters.size(), nullptr);
    if (!tileTemplate || !scrollRectContentArea) {
        engine::Log::Error("CritterMaster page: no tile template or content area; the page stays empty");
        // The slots do not depend on the tiles, so they are still drawn for an empty page.
        content.clear();
        updateSlotWidgets();
        return;
    }
    for (std::size_t i = 0; i < currentCritters.size(); ++i) {
        const ShopItem& entry = *currentCritters[i];
        const auto critter = std::get<Critter>(entry.MetaData);
        content[i] = &hub::MakeTile(*tileTemplate, *scrollRectContentArea, entry, ToString(critter), critterIcons,
                                    !PlayerManager::IsCritterUnlocked(critter));
    }
    destroyTile(&tileTemplate->gameObject());
    updateSlotWidgets();
}

// Picks the first equipped critter in page order, which need not be the one in slot 0. With none
// equipped, -1 makes the base start at the first tile without a mark.
int QCritterSelect::initialPosition() const {
    for (std::size_t i = 0; i < currentCritters.size(); ++i) {
        if (PlayerManager::IsCritterEquipped(std::get<Critter>(currentCritters[i]->MetaData))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Critters without a tile (an edited record) get no mark.
void QCritterSelect::refreshEquippedMarks() {
    while (currentEquipped.size() < slotCount) {
        currentEquipped.emplace_back();
    }
    for (int s = 0; s < slotCount; ++s) {
        currentEquipped[static_cast<std::size_t>(s)] = nullptr;
    }
    const auto catalogue = ShopItemInventory::Critters();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const auto critter = std::get<Critter>(catalogue[i].MetaData);
        if (!PlayerManager::IsCritterEquipped(critter)) {
            continue;
        }
        const int s = PlayerManager::GetSlotForCritter(critter);
        if (s < 0 || s >= slotCount || i >= content.size() || !content[i]) {
            continue;
        }
        currentEquipped[static_cast<std::size_t>(s)] = &content[i]->transform();
        // The mark is set later, when the page may be gone, so the callback holds a Ref and looks
        // up the slot's tile anew.
        const engine::Ref<QCritterSelect> self(this);
        QRoutine::WaitAndPerform(
            [self, s] {
                if (QCritterSelect* page = self.Get()) {
                    // A tile that kept its critter keeps one mark, not a second on top.
                    engine::Transform* tile = page->currentEquipped[static_cast<std::size_t>(s)].Get();
                    page->removeEquippedCheckmarkFromItem(tile);
                    page->addEquippedCheckmarkToItem(tile);
                }
            },
            -1.0f);
    }
}

void QCritterSelect::updateSlotWidgets() {
    const int open = PlayerManager::Instance().CritterSlots;
    for (const auto& held : critterSlots) {
        if (QCritterSlot* slot = held.Get()) {
            showSlot(*slot, open);
        }
    }
}

// With one slot open, widget 0 shows its critter or the empty text, widget 1 the locked look, and
// widget 2 is hidden; with two open, widget 2 is the locked one. With none open, no widget shows.
void QCritterSelect::showSlot(QCritterSlot& slot, int openSlots) {
    engine::GameObject& widget = slot.gameObject();
    const int s = slot.slotIndex;
    // Only the next slot to buy shows beyond the open ones.
    if (openSlots == 0 || (s == 2 && openSlots == 1)) {
        widget.SetActive(false);
        return;
    }
    widget.SetActive(true);
    engine::Image* image = hub::OwnImage(widget);
    engine::GameObject* icon = slot.CritterIcon ? &slot.CritterIcon->gameObject() : nullptr;
    engine::GameObject* empty = slot.EmptyText ? &slot.EmptyText->gameObject() : nullptr;
    if (s >= openSlots) {
        if (image != nullptr) {
            image->SetSprite(slotLockedSprite);
        }
        hub::SetShown(slot.LockedGroup.Get(), true);
        // A locked slot stays pressable, since pressing it is how it is bought.
        hub::SetInteractable(widget, true);
        hub::SetShown(icon, false);
        hub::SetShown(empty, false);
        return;
    }
    const bool occupied = PlayerManager::IsSlotOccupied(s);
    if (occupied && slot.CritterIcon) {
        slot.CritterIcon->SetSprite(std::string(ToString(PlayerManager::GetCritterInSlot(s))));
    }
    hub::SetShown(icon, occupied);
    hub::SetShown(empty, !occupied);
    // Pressing a filled slot scrolls to its critter; an empty one has nothing to do.
    hub::SetInteractable(widget, occupied);
    if (image != nullptr) {
        image->SetSprite(slotUnlockedSprite);
    }
    hub::SetShown(slot.LockedGroup.Get(), false);
}

const ShopItem* QCritterSelect::focusedEntry() const {
    const int index = getIndex();
    if (index < 0 || index >= static_cast<int>(currentCritters.size())) {
        return nullptr;
    }
    return currentCritters[static_cast<std::size_t>(index)];
}

// Also true when the selected critter is already equipped, because the button then takes it out
// and needs no free slot. Equip handles that case before asking, so there the answer means a free
// slot.
bool QCritterSelect::anySlotOpen() const {
    if (PlayerManager::IsCritterEquipped(currentSelected)) {
        return true;
    }
    for (int s = 0; s < PlayerManager::Instance().CritterSlots; ++s) {
        if (!PlayerManager::IsSlotOccupied(s)) {
            return true;
        }
    }
    return false;
}

void QCritterSelect::onIndexChanged() {
    const ShopItem* entry = focusedEntry();
    if (entry == nullptr) {
        return;
    }
    // Equip works on this value and does not ask whether the critter is unlocked, which is why the
    // button is hidden below for a locked one.
    currentSelected = std::get<Critter>(entry->MetaData);
    engine::GameObject* equip = equipButton ? &equipButton->gameObject() : nullptr;
    if (!PlayerManager::IsCritterUnlocked(currentSelected)) {
        hub::SetTerm(currentSelectedText.Get(), kUnknown);
        hub::SetTerm(currentSelectedDesc.Get(), kUnknown);
        hub::SetShown(equip, false);
        return;
    }
    hub::SetTerm(currentSelectedText.Get(), entry->Name);
    for (std::size_t i = 0; i < entry->DescriptionParams.size(); ++i) {
        hub::SetParameter(currentSelectedDesc.Get(), std::to_string(i), entry->DescriptionParams[i]);
    }
    hub::SetTerm(currentSelectedDesc.Get(), entry->Description);
    if (equip == nullptr) {
        return;
    }
    equip->SetActive(true);
    hub::SetTermOfEveryText(*equip, PlayerManager::IsCritterEquipped(currentSelected) ? "Shop/Shop.Unequip"
                                                                                       : "Shop/Shop.Equip");
    // The colours are a hint and do not disable the button: with the slots full, a press still
    // reaches Equip, which shakes them.
    const bool open = anySlotOpen();
    if (auto* image = hub::OwnImage(*equip)) {
        image->SetColor(open ? hub::Usable : hub::Unusable);
    }
    if (engine::Text* label = hub::FirstText(*equip)) {
        label->SetColor(open ? hub::ActiveText : hub::InactiveText);
    }
}

void QCritterSelect::onFocused(bool focused) {
    hub::SetShown(currentSelectedText ? &currentSelectedText->gameObject() : nullptr, focused);
    hub::SetShown(currentSelectedDesc ? &currentSelectedDesc->gameObject() : nullptr, focused);
    hub::SetShown(slotsParent.Get(), focused);
    // The button is hidden here but not shown, because that depends on the critter; on gaining
    // focus the base calls onIndexChanged next, which decides.
    if (!focused) {
        hub::SetShown(equipButton ? &equipButton->gameObject() : nullptr, false);
    }
}

void QCritterSelect::onTreasureUnlocked(Treasure treasure) {
    // The base has to rebuild the tiles first, since the marks are attached to them.
    QHUBScrollArea::onTreasureUnlocked(treasure);
    if (static_cast<int>(AdditionalContentRequirement) == static_cast<int>(treasure)) {
        refreshEquippedMarks();
    }
}

void QCritterSelect::Equip() {
    if (PlayerManager::IsCritterEquipped(currentSelected)) {
        // The slot must be looked up while the critter is still equipped, and the mark taken off
        // while currentEquipped still knows its tile.
        const int s = PlayerManager::GetSlotForCritter(currentSelected);
        if (s >= 0 && s < static_cast<int>(currentEquipped.size())) {
            removeEquippedCheckmarkFromItem(currentEquipped[static_cast<std::size_t>(s)].Get());
        }
        PlayerManager::UnequipCritter(currentSelected);
        playUnequipSound();
        // Moving critters down changes their slot numbers, so the marks are refreshed after it.
        closeGaps();
        refreshEquippedMarks();
    } else if (anySlotOpen()) {
        // Finds the lowest free slot. anySlotOpen has confirmed that there is one, so the loop
        // stops below CritterSlots.
        int s = 0;
        while (s < PlayerManager::Instance().CritterSlots && PlayerManager::IsSlotOccupied(s)) {
            ++s;
        }
        PlayerManager::EquipCritter(currentSelected, s);
        playEquipEffects(justPlayedPurchaseSound);
        // Remembers the tile that just got the mark, so that taking the critter out later can find
        // it.
        if (s < static_cast<int>(currentEquipped.size())) {
            currentEquipped[static_cast<std::size_t>(s)] = currentFocused;
        }
    } else {
        shakeSlots();
    }
    updateSlotWidgets();
    onIndexChanged();
    QDataLoader::TriggerSave();
}

// Walks upward once, so a gap travels to the end: with A, B, C and A taken out, B moves to 0, then
// C to 1. The second branch is for a lone critter in slot 2, which taking one out of packed slots
// does not produce.
void QCritterSelect::closeGaps() {
    const int open = PlayerManager::Instance().CritterSlots;
    for (int s = 0; s < open; ++s) {
        if (!PlayerManager::IsSlotOccupied(s) && s + 1 < open && PlayerManager::IsSlotOccupied(s + 1)) {
            MoveCritter(s + 1, s);
        } else if (s == 0 && !PlayerManager::IsSlotOccupied(0) && !PlayerManager::IsSlotOccupied(1) &&
                   PlayerManager::IsSlotOccupied(2)) {
            MoveCritter(2, 0);
        }
    }
}

void QCritterSelect::shakeSlots() {
    for (const auto& held : critterSlots) {
        if (QCritterSlot* slot = held.Get()) {
            // A shake still running is ended first, so quick presses do not pile up on one slot.
            engine::tween::KillTweensOf(slot->transform(), true);
            engine::tween::DOShakePosition(slot->transform(), shakeTime, 5.0f, 10, 45.0f, false, true);
        }
    }
}

void QCritterSelect::OnSlotSelect(int slotIndex) {
    if (slotIndex >= PlayerManager::Instance().CritterSlots) {
        const int cost = QCritterSlot::CostOf(slotIndex);
        // A balance equal to the cost is enough; the notice comes up just below it.
        if (static_cast<std::int64_t>(PlayerManager::Instance().CoinCount) < cost) {
            QGenericConfirmOverlay::SpawnNoticeOverlay("Popup/CollectMoreNuts", "", {}, true);
            return;
        }
        const engine::Ref<QCritterSelect> self(this);
        QGenericConfirmOverlay::SpawnConfirm(
            "Popup/CritterSlot", "",
            [self, slotIndex, cost] {
                if (QCritterSelect* page = self.Get()) {
                    page->buySlot(slotIndex, cost);
                }
            },
            {}, true, {std::to_string(cost)});
        return;
    }
    if (!PlayerManager::IsSlotOccupied(slotIndex)) {
        return;
    }
    const int at = hub::PositionOf(currentCritters, PlayerManager::GetCritterInSlot(slotIndex));
    if (at >= 0) {
        autoScrollToItem(at);
    }
}

// The price is read again at the answer: the balance may have moved while the question was open.
void QCritterSelect::buySlot(int, int cost) {
    if (static_cast<std::int64_t>(PlayerManager::Instance().CoinCount) < cost) {
        return;
    }
    // The slot number is not needed: the locked slot on show is the next in line, and raising the
    // count opens that one.
    PlayerManager::IncrementCritterSlot();
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(cost));
    updateSlotWidgets();
    onIndexChanged();
    if (hubAreaController) {
        playClip(hubAreaController->purchaseSound);
    }
}

void QCritterSelect::ShowInfo() {
    QGenericConfirmOverlay::SpawnNoticeOverlay("Popup/FindCritters", "", {}, true);
}

} // namespace game
