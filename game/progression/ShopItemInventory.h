#pragma once

#include "game/progression/ShopItem.h"

#include <span>

namespace game {

// The fixed catalogue of the hub, each kind in shop order; built once, at first use.
class ShopItemInventory {
public:
    static std::span<const ShopItem> Storefronts();
    static std::span<const ShopItem> Characters();
    static std::span<const ShopItem> Hats();
    static std::span<const ShopItem> Critters();
    static std::span<const ShopItem> Treasures();

    // The entry that stands for the value, or none (Hat None and Critter None have no entry).
    static const ShopItem* GetCharacter(PlayableCharacter character);
    static const ShopItem* GetHat(Hat hat);
    static const ShopItem* GetCritter(Critter critter);
    static const ShopItem* GetTreasure(Treasure treasure);
};

} // namespace game
