#include "game/runtime/QPhysicalItem.h"

#include "game/player/QPlayer.h"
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

// The key-ring offer comes with the items; until then a key is picked up as a free one.
bool QPhysicalItem::Collect() {
    const BlockItem item = GetItem();
    QPlayer* player = QPlayer::Instance.Get();
    if (item == BlockItem::None) {
        return false;
    }
    if (player != nullptr && item == BlockItem::Coin) {
        player->CollectCoin(X, Y, false);
    } else if (player != nullptr && item == BlockItem::SecretRoomKey) {
        player->CollectKey(X, Y);
    }
    return true;
}

} // namespace game
