#include "game/ui/hub/ShopTiles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/hub/HubColours.h"
#include "game/ui/hub/HubWidgets.h"

#include <string>

namespace game::hub {

engine::GameObject& MakeTile(engine::RectTransform& tileTemplate, engine::RectTransform& area, const ShopItem& entry,
                             std::string_view valueName, const std::vector<std::string>& icons, bool blacken) {
    engine::GameObject& tile = engine::Instantiate(tileTemplate.gameObject(), &area);
    if (engine::Image* image = tile.GetComponent<engine::Image>()) {
        for (const std::string& icon : icons) {
            if (icon != valueName) {
                continue;
            }
            image->SetSprite(icon);
            image->SetPreserveAspect(true);
            if (blacken) {
                image->SetColor(Hidden);
            }
        }
    }
    tile.SetName(entry.Name);
    tile.SetActive(true);
    return tile;
}

void ShowPrice(engine::GameObject& buyButton, std::int32_t cost) {
    const bool affordable = static_cast<std::int64_t>(PlayerManager::Instance().CoinCount) >= cost;
    SetInteractable(buyButton, affordable);
    SetColourOfEveryImage(buyButton, affordable ? Usable : Unusable);
    if (engine::Text* label = FirstText(buyButton)) {
        label->SetColor(affordable ? ActiveText : InactiveText);
        SetPlainText(label, std::to_string(cost));
    }
}

} // namespace game::hub
