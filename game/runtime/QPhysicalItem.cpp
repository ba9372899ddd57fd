#include "game/runtime/QPhysicalItem.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/framework/DesignValuesEconomy.h"
#include "game/framework/KXTime.h"
#include "game/framework/QRoutine.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/world/World.h"

#include <functional>
#include <string>

namespace game {

namespace {

constexpr float PromptDelay = 0.3f;

bool SellsTreasureKey(int x, int y) {
    World* world = World::Instance();
    if (world == nullptr) {
        return false;
    }
    const Block cell = world->GetBlock(x, y);
    const BlockMetaData* meta = cell.MetaData();
    return meta != nullptr && meta->TreasureItem;
}

// Ends the prompt's holds; the deep pause is released by the holder's address, which outlives the item.
void ReleasePromptHolds(const void* holder) {
    KXTime::DeepUnPause(holder);
    QPlayer::InKeyRingOrElevatorPassPrompt = false;
}

} // namespace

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

bool QPhysicalItem::Collect() {
    const BlockItem item = GetItem();
    if (item == BlockItem::None) {
        return false;
    }
    QPlayer* player = QPlayer::Instance.Get();
    if (item == BlockItem::Coin && player != nullptr) {
        player->CollectCoin(X, Y, false);
    } else if (item == BlockItem::SecretRoomKey) {
        if (SellsTreasureKey(X, Y)) {
            QPlayer::InKeyRingOrElevatorPassPrompt = true;
            StartRoutine(keyPrompt(X, Y));
        } else if (player != nullptr) {
            player->CollectKey(X, Y);
        }
    }
    return true;
}

// On real time, so it runs through the deep pause it holds.
engine::Routine QPhysicalItem::keyPrompt(int x, int y) {
    co_await engine::RealSeconds(PromptDelay);
    const void* holder = this;
    // Held through a handle, so an item object that goes while the popup shows lets the game run on.
    KXTime::DeepPause(engine::Ref<QPhysicalItem>(this));
    const auto dismiss = [holder] {
        // On the next frame, so the touch that closed the popup does not reach the player.
        if (!QRoutine::WaitAndPerformRealtime([holder] { ReleasePromptHolds(holder); }, -1.0f)) {
            ReleasePromptHolds(holder);
        }
    };
    const auto pay = [dismiss, x, y] {
        dismiss();
        PlayerManager::SubtractCoins(DesignValues::Costs::KeyRingCost);
        if (QPlayer* player = QPlayer::Instance.Get()) {
            player->CollectKey(x, y);
        }
    };
    constexpr std::uint32_t cost = DesignValues::Costs::KeyRingCost;
    const std::vector<std::string> price{std::to_string(cost)};
    const bool opened =
        PlayerManager::Instance().CoinCount < cost
            ? QGenericConfirmOverlay::SpawnErrorNoticeOverlay(NotEnoughNutsTerm, "", dismiss, true, price)
            : QGenericConfirmOverlay::SpawnConfirm(BuyKeyTerm, "", pay, dismiss, true, price);
    if (!opened) {
        // Refused while another popup shows or closes: holding on would freeze the game with nothing to press.
        engine::Log::Warning(engine::Format("The key prompt at ({0}, {1}) was refused by the popup; the game goes on",
                                            x, y));
        ReleasePromptHolds(holder);
    }
}

} // namespace game
