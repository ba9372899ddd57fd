#pragma once

#include "game/progression/CatalogueTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// The value a catalogue entry stands for.
using ShopItemValue = std::variant<Shop, PlayableCharacter, Hat, Critter, Treasure>;

// One entry of the hub's catalogue; every field is set once by the constructor.
class ShopItem {
public:
    ShopItem(std::string name, std::string description, std::int32_t cost, bool lockedOnStart,
             ShopItemValue metaData, std::vector<std::string> descriptionParams)
        : Name(std::move(name)), Description(std::move(description)), Cost(cost),
          LockedOnStart(lockedOnStart), MetaData(metaData), DescriptionParams(std::move(descriptionParams)) {}

    // Localization terms of the name and the description (the latter empty for characters and hats).
    const std::string Name;
    const std::string Description;
    // Price in coins.
    const std::int32_t Cost;
    // Out of reach until the treasure that unlocks its kind is owned.
    const bool LockedOnStart;
    const ShopItemValue MetaData;
    // Parameters inserted into the description's text.
    const std::vector<std::string> DescriptionParams;
};

} // namespace game
