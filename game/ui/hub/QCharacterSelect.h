#pragma once

#include "engine/core/Ref.h"
#include "game/progression/ShopItem.h"
#include "game/ui/hub/QHUBScrollArea.h"

#include <string>
#include <vector>

namespace game {

// The Characters page: every playable character, sold for nuts and equipped at once; those locked on start
// are black and unnamed until the GlitchChip is owned.
class QCharacterSelect : public QHUBScrollArea {
public:
    static constexpr float purchaseEffectHeight = 145.0f;

    // Set on the scene object.
    engine::Ref<engine::Text> currentSelectedText;
    engine::Ref<engine::RectTransform> buyButton;
    engine::Ref<engine::RectTransform> equipButton;
    engine::Ref<engine::RectTransform> tileTemplate;
    // Sprite names; a tile shows the one named after its character.
    std::vector<std::string> characterIcons;

    PlayableCharacter currentSelected = PlayableCharacter::Tuskar;
    std::vector<const ShopItem*> currentCharacters;
    bool justPlayedPurchaseSound = false;

    void Buy();
    void Equip();

    void onIndexChanged() override;
    void onFocused(bool focused) override;
    void populateContent(engine::RectTransform* fromTile) override;
    int initialPosition() const override;
    float childMaxSize() const override { return 381; }
    Shop shop() const override { return Shop::Characters; }

private:
    const ShopItem* focusedEntry() const;
};

} // namespace game
