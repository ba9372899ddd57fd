#pragma once

#include "engine/core/Ref.h"
#include "game/progression/ShopItem.h"
#include "game/ui/hub/QCritterSlot.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// The CritterMaster page: the critters caught in runs, equipped into the three slots (the equipped ones
// always fill the first slots), and the slots themselves, bought for nuts.
class QCritterSelect : public QHUBScrollArea {
public:
    static constexpr int slotCount = 3;
    static constexpr float shakeTime = 0.4f;

    // Set on the scene object.
    engine::Ref<engine::Text> currentSelectedText;
    engine::Ref<engine::Text> currentSelectedDesc;
    engine::Ref<engine::RectTransform> equipButton;
    std::array<engine::Ref<QCritterSlot>, slotCount> critterSlots;
    std::string slotLockedSprite;
    std::string slotUnlockedSprite;
    engine::Ref<engine::GameObject> slotsParent;
    engine::Ref<engine::RectTransform> tileTemplate;
    std::vector<std::string> critterIcons;

    Critter currentSelected = Critter::None;
    std::vector<const ShopItem*> currentCritters;
    bool justPlayedPurchaseSound = false;

    // Equips, takes out, or shakes the slots when none is free.
    void Equip();
    void OnSlotSelect(int slotIndex);
    void ShowInfo();

    void Start() override;
    void onTreasureUnlocked(Treasure treasure) override;
    void onIndexChanged() override;
    void onFocused(bool focused) override;
    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override;
    float childMaxSize() const override { return 250; }
    Shop shop() const override { return Shop::CritterMaster; }

    // Moves the equipped critters down into the empty slots before them.
    static void closeGaps();
    void refreshEquippedMarks();
    void updateSlotWidgets();

private:
    const ShopItem* focusedEntry() const;
    bool anySlotOpen() const;
    void showSlot(QCritterSlot& slot, int openSlots);
    void buySlot(int slotIndex, int cost);
    void shakeSlots();
};

} // namespace game
