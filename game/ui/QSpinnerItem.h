#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/CatalogueTypes.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// One section of the prize wheel (also its centre display): its widgets and the reward it stands for.
class QSpinnerItem : public engine::Component {
public:
    // Set on the scene object.
    engine::Ref<engine::RectTransform> RectTransform;
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Image> OutlineImage;

    // At most one kind is set.
    bool IsHat = false;
    Hat hat = Hat::None;
    bool IsCharacter = false;
    PlayableCharacter pc = PlayableCharacter::Tuskar;
    bool IsCoin = false;
    int coinCount = 0;
    bool IsRevive = false;
    bool IsSpinAgain = false;

    void SetIsHat(Hat value);
    void SetCharacter(PlayableCharacter value);
    void SetCoin(int count);
    // These leave the value fields as they are.
    void SetRevive();
    void SetSpinAgain();

private:
    void ClearKinds();
};

} // namespace game
