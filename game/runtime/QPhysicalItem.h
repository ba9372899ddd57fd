#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/BlockTypes.h"

namespace game {

// An item object in the world (coin, key, door, elevator, portal): it knows its cell and collects what the
// cell holds when the player touches it, selling a treasure key for nuts through the shared popup.
class QPhysicalItem : public engine::Component {
public:
    static constexpr const char* NotEnoughNutsTerm = "Popup/KeyNotEnoughNuts";
    static constexpr const char* BuyKeyTerm = "Popup/GetKeyPowerup";

    void MoveTo(int x, int y) {
        X = x;
        Y = y;
    }
    // What the cell holds now; a SecretRoom item reads as the key or the door it shows.
    BlockItem GetItem() const;
    // Collects the cell's item for the player; false when the cell holds none. A treasure key only opens
    // its prompt.
    bool Collect();

    int X = 0;
    int Y = 0;

private:
    engine::Routine keyPrompt(int x, int y);
};

} // namespace game
