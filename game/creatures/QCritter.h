#pragma once

#include "game/creatures/QAgent.h"
#include "game/progression/CatalogueTypes.h"
#include "game/framework/OwnEvent.h"

namespace game {

// A critter: wild until caught, then a follower of the player in one of the critter slots.
class QCritter : public QAgent {
public:
    using HandleCritterFollowerRelease = void(Critter critter);

    // Raised by the critter manager just before a following critter is removed.
    static inline EventFor<HandleCritterFollowerRelease> OnCritterFollowerRelease;

    Critter Kind = Critter::None;
    int FollowerSlot = 0;
    bool Visible = true;

    bool Follower() const override { return follower; }
    void SetFollower(bool value) override { follower = value; }

    // Ends its running moves and places its body at its cell.
    void CorrectOffsetInstantly();
    // Stops following the player's steps.
    void DisconnectCritterFollower() {}
    // Leaves the followers for good.
    void ReleaseFollower();

private:
    bool follower = false;
};

} // namespace game
