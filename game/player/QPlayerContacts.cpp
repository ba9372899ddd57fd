#include "game/feedback/QZubAudioManager.h"
#include "game/player/PlayerCounters.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"

namespace game {

namespace {

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

} // namespace

void QPlayer::CollectCoin(int x, int y, bool fromMantis) {
    if (World* world = World::Instance()) {
        world->CollectCoin(x, y);
    }
    PlayerManager::AddCoins(1);
    PlayerManager::DoNutPickupEvent(fromMantis);
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayCoinCollectSFX();
    }
}

void QPlayer::CollectKey(int x, int y) {
    PlayerManager::GiveKey();
    CountOne(PlayerManager::PlayerStats().TotalKeys);
    if (World* world = World::Instance()) {
        world->CollectKey(x, y);
    }
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayKeyCollectSFX();
    }
    if (QWorldManager* view = QWorldManager::Instance.Get()) {
        view->SwapSecretKeysAndDoors();
    }
    debounceCollectFlag = false;
}

} // namespace game
