#pragma once

#include "engine/core/Ref.h"
#include "game/progression/ShopItem.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <string>
#include <vector>

namespace game {

// The Haberdashery page: the hats for sale, equipped on purchase and taken off again by a second equip;
// those locked on start are left out until the ChestOHats is owned.
class QHatSelect : public QHUBScrollArea {
public:
    // Set on the scene object.
    engine::Ref<engine::Text> currentSelectedText;
    engine::Ref<engine::RectTransform> buyButton;
    engine::Ref<engine::RectTransform> equipButton;
    engine::Ref<engine::RectTransform> tempate;
    std::vector<std::string> hatIcons;

    Hat currentSelected = Hat::None;
    std::vector<const ShopItem*> currentHats;
    bool justPlayedPurchaseSound = false;

    void Buy();
    // Equips the focused hat, or takes it off when it is already worn.
    void Equip();

    void onIndexChanged() override;
    void onFocused(bool focused) override;
    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override;
    float childMaxSize() const override { return 200; }
    Shop shop() const override { return Shop::Haberdashery; }

private:
    const ShopItem* focusedEntry() const;
};

} // namespace game
