#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerTypes.h"
#include "game/progression/CatalogueTypes.h"

#include <vector>

namespace game {

class QCritter;

// The gameplay scene's manager of wild and following critters.
class QCritterManager : public engine::Component {
public:
    static inline engine::Ref<QCritterManager> Instance;

    // Whether the world being generated gets a wild critter; makes at most one draw of the shared generator.
    static bool CanSpawnWildCritter();

    // Makes a follower of that kind in the given slot at the cell; none without a manager.
    static QCritter* SpawnCritterFollowerAt(int x, int y, MoveDirection facing, Critter critter,
                                            int followerSlot);
    // Every follower moves to the player's cell and shows again.
    static void MoveAndShowCrittersWithFlash();

    // The following critter of that kind, or none.
    QCritter* GetCritter(Critter critter) const;
    // Stops the followers and hides them; the seconds the hiding takes (0.2 s a follower, after 0.2 s).
    float HideCrittersWithFlash();
    // A wild critter on the spawn cell of the world view's window.
    void SpawnCritterAt(int x, int y);
    // Tells the wild critters that the block at the cell fell away.
    void HandleCritterFallAt(int x, int y);
    // Removes the follower of that kind, announcing it first; nothing when there is none.
    void ReleaseFollower(Critter critter);

    void Awake() override { Instance = this; }

private:
    std::vector<engine::Ref<QCritter>> followers_;
};

} // namespace game
