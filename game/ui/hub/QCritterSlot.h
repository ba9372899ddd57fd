#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

// One critter slot widget of the CritterMaster page; its button passes slotIndex to the page.
class QCritterSlot : public engine::Component {
public:
    int slotIndex = 0;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Image> CritterIcon;
    engine::Ref<engine::Text> EmptyText;
    engine::Ref<engine::GameObject> LockedGroup;

    // The second slot costs 750 nuts, any other 2000.
    static int CostOf(int slotIndex);

    void Start() override;
};

} // namespace game
