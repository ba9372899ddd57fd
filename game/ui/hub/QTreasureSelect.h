#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/ShopItem.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <string>
#include <vector>

namespace game {

// The TreasureTrove page: treasures are not bought but collected by hand once the lifetime stars reach
// their threshold; the next one to earn is named, the others stay unknown.
class QTreasureSelect : public QHUBScrollArea {
public:
    // Set on the scene object.
    engine::Ref<engine::Text> currentSelectedText;
    engine::Ref<engine::Text> currentSelectedDesc;
    engine::Ref<engine::RectTransform> collectButton;
    engine::Ref<engine::GameObject> starTilUnlockObject;
    engine::Ref<engine::Text> starTilUnlockText;
    engine::Ref<engine::RectTransform> tileTemplate;
    std::vector<std::string> treasureIcons;

    Treasure currentSelected = Treasure::TitaniumHammer;
    std::vector<const ShopItem*> currentTreasure;

    // Starts the collection of the focused treasure (about 1.1 s).
    void Collect();

    void onIndexChanged() override;
    void onFocused(bool focused) override;
    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override;
    float childMaxSize() const override { return 300; }
    Shop shop() const override { return Shop::TreasureTrove; }

private:
    engine::Routine collect();
    const ShopItem* focusedEntry() const;
    bool previousOwned(std::size_t index) const;
};

} // namespace game
