#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/CatalogueTypes.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class QHUBAreaUI;

// The cover over a broken hub page: it offers its repair once its key treasure is owned, and the repair,
// saved at once, shakes the pages and flashes white before the cover goes for good.
class QLockedShop : public engine::Component {
public:
    static constexpr float repairTime = 2.0f;

    // Set on the scene object.
    Shop tab = Shop::TreasureTrove;
    Treasure restriction = Treasure::TitaniumHammer;
    engine::Ref<engine::GameObject> repairButton;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::GameObject> inputBlocker;
    engine::Ref<QHUBAreaUI> hubAreaController;
    engine::Ref<engine::RectTransform> shopsParent;

    void Repair();
    void OnTreasureUnlocked(Treasure treasure);

    void Start() override;
    void OnDestroy() override;

private:
    void turnOnRepair();
    engine::Routine repair();
};

} // namespace game
