/*
 * Prices a critter slot by its index and writes that price into the widget's cost text once, at
 * start, whether or not the slot is already open.
 */
#include "game/ui/hub/QCritterSlot.h"

#include "engine/ui/Text.h"
#include "game/framework/DesignValuesEconomy.h"
#include "game/ui/hub/HubWidgets.h"

#include <string>

namespace game {

int QCritterSlot::CostOf(int slotIndex) {
    return slotIndex == 1 ? DesignValues::Costs::FirstCritterSlotUnlock : DesignValues::Costs::SecondCritterSlotUnlock;
}

void QCritterSlot::Start() {
    hub::SetPlainText(costText.Get(), std::to_string(CostOf(slotIndex)));
}

} // namespace game
