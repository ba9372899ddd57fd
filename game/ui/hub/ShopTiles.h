#pragma once

#include "engine/core/Color.h"
#include "game/progression/ShopItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Button;
} // namespace engine

// What the shop pages share when they lay out tiles and price their buy buttons.
namespace game::hub {

// A copy of the template under the content area, named after the entry, active. Its image shows the icon
// named after the value, black when `blacken`.
engine::GameObject& MakeTile(engine::RectTransform& tileTemplate, engine::RectTransform& area, const ShopItem& entry,
                             std::string_view valueName, const std::vector<std::string>& icons, bool blacken);
// The buy button shows the price, usable only when the balance covers it.
void ShowPrice(engine::GameObject& buyButton, std::int32_t cost);
// The catalogue position of the value among the entries, or -1.
template <class T> int PositionOf(const std::vector<const ShopItem*>& entries, T value) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const T* held = std::get_if<T>(&entries[i]->MetaData); held != nullptr && *held == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace game::hub
