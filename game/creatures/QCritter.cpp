#include "game/creatures/QCritter.h"

#include "engine/core/Transform.h"
#include "game/creatures/QCritterManager.h"
#include "game/world/Block.h"

namespace game {

// The follower-slot offset and the tweens and action routines it ends come with the critters' own
// behaviour; until then only the body is placed.
void QCritter::CorrectOffsetInstantly() {
    StopAllRoutines();
    transform().SetPosition({Block::Size * static_cast<float>(X()), Block::Size * static_cast<float>(Y()),
                             transform().position().z});
}

void QCritter::ReleaseFollower() {
    if (QCritterManager* manager = QCritterManager::Instance.Get()) {
        manager->ReleaseFollower(Kind);
    }
}

} // namespace game
