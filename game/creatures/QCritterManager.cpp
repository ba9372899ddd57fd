#include "game/creatures/QCritterManager.h"

#include "engine/core/GameObject.h"
#include "game/creatures/QCritter.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Critters not caught yet that can be met in the wild.
int CrittersToFind() {
    const bool codex = PlayerManager::HasTreasure(Treasure::CritterCodex);
    int count = 0;
    for (const auto& entry : ShopItemInventory::Critters()) {
        const auto critter = std::get<Critter>(entry.MetaData);
        if (!PlayerManager::IsCritterUnlocked(critter) && (!entry.LockedOnStart || codex)) {
            ++count;
        }
    }
    return count;
}

} // namespace

bool QCritterManager::CanSpawnWildCritter() {
    if (QDebugManager::CrittersEverytime) {
        return true;
    }
    const int needed = PlayerManager::Instance().HasBeenGivenCatchACritterMission ? 1 : 2;
    if (CrittersToFind() < needed || PlayerManager::TotalHeight() == 0) {
        return false;
    }
    if (Zub2RandomUtilities::SharedRandom().NextDouble() > 0.3) {
        return false;
    }
    return !PlayerManager::CaughtCritterThisRun;
}

QCritter* QCritterManager::SpawnCritterFollowerAt(int x, int y, MoveDirection facing, Critter critter,
                                                  int followerSlot) {
    QCritterManager* manager = Instance.Get();
    if (manager == nullptr) {
        return nullptr;
    }
    // The critter's template comes with the critters' own content; until then a bare critter object serves.
    auto& object = engine::GameObject::Create(std::string(ToString(critter)));
    auto& follower = object.AddComponent<QCritter>();
    follower.Kind = critter;
    follower.FollowerSlot = followerSlot;
    follower.SetFollower(true);
    follower.Facing = facing;
    follower.MoveTo(x, y);
    follower.CorrectOffsetInstantly();
    manager->followers_.emplace_back(follower);
    return &follower;
}

void QCritterManager::MoveAndShowCrittersWithFlash() {
    const QCritterManager* manager = Instance.Get();
    const QPlayer* player = QPlayer::Instance.Get();
    if (manager == nullptr || player == nullptr) {
        return;
    }
    for (const auto& ref : manager->followers_) {
        if (QCritter* follower = ref.Get()) {
            follower->MoveTo(player->X(), player->Y());
            follower->CorrectOffsetInstantly();
            follower->Visible = true;
        }
    }
}

QCritter* QCritterManager::GetCritter(Critter critter) const {
    for (const auto& ref : followers_) {
        if (QCritter* follower = ref.Get(); follower != nullptr && follower->Kind == critter) {
            return follower;
        }
    }
    return nullptr;
}

float QCritterManager::HideCrittersWithFlash() {
    constexpr float step = 0.2f;
    float delay = step;
    for (const auto& ref : followers_) {
        if (QCritter* follower = ref.Get()) {
            follower->StopAllRoutines();
            follower->Visible = false;
            delay += step;
        }
    }
    return delay;
}

// The wild critters themselves come with the creatures.
void QCritterManager::SpawnCritterAt(int, int) {}

void QCritterManager::HandleCritterFallAt(int, int) {}

void QCritterManager::ReleaseFollower(Critter critter) {
    QCritter* follower = GetCritter(critter);
    if (follower == nullptr) {
        return;
    }
    QCritter::OnCritterFollowerRelease.Raise(critter);
    std::erase_if(followers_, [follower](const engine::Ref<QCritter>& ref) { return ref.Get() == follower; });
    engine::Destroy(follower->gameObject());
}

} // namespace game
