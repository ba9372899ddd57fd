/*
 * Acts on the cell where a move ends: a secret room door, an elevator or a portal.
 * CompletePlayerMovementToBlock calls the three tries once the world has moved the player; each
 * looks at the item of CurrentBlock and returns when it is not its own. An elevator that asks for
 * a pass opens a popup, during which the game is deep paused and InKeyRingOrElevatorPassPrompt is
 * set. The popup's callbacks end both, through dismissElevatorPassPrompt or through
 * payForElevatorPass, which calls it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/PlayerCounters.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/world/BlockMetaData.h"
#include "game/world/World.h"

#include <string>

namespace game {

namespace {

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

// The locked door's art is the second child of the cell's block object; without it only the sound plays.
void ShakeLockedDoor(int x, int y) {
    const QWorldManager* view = QWorldManager::Instance.Get();
    engine::GameObject* block = view != nullptr ? view->InspectBlock(x, y) : nullptr;
    if (block == nullptr || block->transform().childCount() < 2) {
        return;
    }
    engine::Transform& door = *block->transform().GetChild(1);
    engine::tween::DOShakeRotation(door, 0.4f, engine::Vector3{0.0f, 0.0f, 25.0f}, 50, 20.0f, true);
}

std::string PassCostText() {
    return std::to_string(DesignValues::Costs::ElevatorPassCost);
}

} // namespace

void QPlayer::tryEnteringSecretRoomDoor() {
    const BlockItem item = CurrentBlock.Item();
    World* world = World::Instance();
    if ((item != BlockItem::SecretRoom && item != BlockItem::SecretRoomDoor) || world == nullptr) {
        return;
    }
    // Leaving is tested before the key, so the way out, map -1, costs none.
    if (world->IsCurrentMapASecretRoom()) {
        StartRoutine(world->EnterMap(-1));
        return;
    }
    if (PlayerManager::Key) {
        // The key is spent before the room is entered; the door takes one each time.
        PlayerManager::RemoveKey();
        CountOne(PlayerManager::PlayerStats().TotalSecretRoomsEntered);
        const int room = Zub2RandomUtilities::SharedRandom().Next(0, DesignValues::SecretRoomPoolSize);
        StartRoutine(world->EnterMap(room));
        if (QZubAudioManager* audio = Audio()) {
            audio->PlayDoorOpenSFX();
        }
        return;
    }
    ShakeLockedDoor(X(), Y());
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayDoorLockedSFX();
    }
}

void QPlayer::tryEnteringElevator() {
    World* world = World::Instance();
    if (CurrentBlock.Item() != BlockItem::Elevator || world == nullptr) {
        return;
    }
    // A ride's own arrival must not start another ride or ask to pay for one.
    if (InElevator) {
        return;
    }
    const BlockMetaData* metaData = CurrentBlock.MetaData();
    // No metadata, or metadata without a treasure item, means a ride free of charge.
    if (metaData == nullptr || !metaData->TreasureItem) {
        StartRoutine(world->MovePlayerInElevator());
        return;
    }
    openElevatorPassPrompt(metaData);
}

void QPlayer::openElevatorPassPrompt(const BlockMetaData* metaData) {
    // Flag and pause go together: each way out of the popup has to end in
    // dismissElevatorPassPrompt, or the player stays locked.
    InKeyRingOrElevatorPassPrompt = true;
    const engine::Ref<QPlayer> self = this;
    KXTime::DeepPause(self);
    const auto dismiss = [self] {
        if (QPlayer* player = self.Get()) {
            player->dismissElevatorPassPrompt();
        }
    };
    bool opened = false;
    // The order decides the message: an elevator out of order says so even to a player who cannot
    // pay. A balance equal to the cost is enough, so at a cost of 50, 49 coins would get the
    // notice and 50 the offer.
    if (metaData->TreasureOutOfOrder) {
        opened = QGenericConfirmOverlay::SpawnErrorNoticeOverlay("Popup/ElevatorDisabled", "", dismiss, true);
    } else if (PlayerManager::Instance().CoinCount < static_cast<std::uint32_t>(DesignValues::Costs::ElevatorPassCost)) {
        opened = QGenericConfirmOverlay::SpawnErrorNoticeOverlay("Popup/ElevatorNotEnoughNuts", "", dismiss, true,
                                                                 {PassCostText()});
    } else {
        const auto pay = [self] {
            if (QPlayer* player = self.Get()) {
                player->payForElevatorPass();
            }
        };
        opened = QGenericConfirmOverlay::SpawnConfirm("Popup/UseElevator", "", pay, dismiss, true, {PassCostText()});
    }
    // A popup that cannot open must not leave the game paused and the player locked.
    if (!opened) {
        engine::Log::Warning("The elevator pass popup could not open; the elevator stays closed");
        dismissElevatorPassPrompt();
    }
}

void QPlayer::dismissElevatorPassPrompt() {
    KXTime::DeepUnPause(engine::Ref<QPlayer>(this));
    // The touch that closed the popup must not also move the player: the flag clears a frame later.
    const engine::RoutineHandle later = QRoutine::WaitAndPerform([] { InKeyRingOrElevatorPassPrompt = false; }, -1.0f);
    // An empty handle means nothing was scheduled, so the flag is cleared at once rather than
    // staying set.
    if (!later) {
        InKeyRingOrElevatorPassPrompt = false;
    }
}

void QPlayer::payForElevatorPass() {
    // The pause has to end before the ride starts. The balance was compared with the cost before
    // the popup opened, so call this only from the popup's pay callback.
    dismissElevatorPassPrompt();
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(DesignValues::Costs::ElevatorPassCost));
    if (World* world = World::Instance()) {
        StartRoutine(world->MovePlayerInElevator());
    }
}

void QPlayer::tryMovingThroughPortal() {
    if (CurrentBlock.Item() != BlockItem::Portal) {
        return;
    }
    TransitioningToNewEnv = true;
    PlayerManager::EnterPortal();
    // The scene reloads behind the portal, so this holder is never given back.
    portalHolders_.push_back(std::make_unique<char>());
    // Only the address of the heap byte counts as holder, and it stays the same when the vector
    // grows.
    AddInvincible(portalHolders_.back().get());
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->StartNextWorld();
    }
}

} // namespace game
