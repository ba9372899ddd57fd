#include "game/runtime/QPhysicalItem.h"

#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

namespace game {

BlockItem QPhysicalItem::GetItem() const {
    World* world = World::Instance();
    if (world == nullptr) {
        return BlockItem::None;
    }
    const BlockItem item = world->GetBlock(X, Y).Item();
    if (item == BlockItem::SecretRoom) {
        return QWorldManager::GetSecretRoomItem();
    }
    return item;
}

} // namespace game
