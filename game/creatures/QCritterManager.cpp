/*
 * Makes, tracks and removes critters, keeping wild ones in critters and followers in followers_.
 * Spawning picks a template, instantiates it under the manager, initialises it in the wanted mode
 * and records a reference; release takes that reference out before destroying the object.
 * Followers can also be hidden and shown in a staggered sequence, where each gets a delayed flash
 * and a delayed activation change. Those delayed steps are kept per follower in pendingFlash_ and
 * must be cancelled before new ones are scheduled or the follower goes away. The lists can hold
 * references to objects destroyed elsewhere, so loops either purge or test them.
 */
#include "game/creatures/QCritterManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/creatures/QCritter.h"
#include "game/feedback/QEffectsPool.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/EnumUtilities.h"
#include "game/framework/ListExtensions.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Times are in seconds. When hiding, each follower vanishes 0.16 after its flash starts, before
// the next flash 0.2 later; when showing, flashes are 0.1 apart and the follower appears 0.05 into
// its own.
constexpr float kFirstFlash = 0.2f;
constexpr float kHideStep = 0.2f;
constexpr float kHideAfterFlash = 0.16f;
constexpr float kShowStep = 0.1f;
constexpr float kShowAfterFlash = 0.05f;
constexpr float kFlashAbove = 98.0f;
constexpr float kLargeFlash = 0.5f;
constexpr float kSmallFlash = 0.25f;
constexpr float kFlashAlpha = 0.9f;
constexpr float kFastFlash = 2.0f;
constexpr int kFlashLayer = 11;
constexpr std::string_view kFlashClip = "PortalFlash";

// Calls itself for the children, so the flash's nested parts end up on the same layer as its root.
void SetLayerOfTree(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().children()) {
        SetLayerOfTree(child->gameObject(), layer);
    }
}

// A caught critter is switched off and then hidden by the catch show; it no longer takes part.
bool Loose(const QCritter& critter) {
    return critter.enabled() && critter.gameObject().activeInHierarchy();
}

void Erase(std::vector<engine::Ref<QCritter>>& list, const QCritter* critter) {
    // Dead references go along with the given critter. Passing null therefore purges just the dead
    // ones, which the hide and show loops rely on before they use each reference unchecked.
    std::erase_if(list, [critter](const engine::Ref<QCritter>& ref) { return ref.Get() == critter || !ref; });
}

} // namespace

void QCritterManager::Awake() {
    Instance = this;
    critters.clear();
    followers_.clear();
    availableCritters.clear();
    for (const int position : RemainingCritters()) {
        // RemainingCritters can list position 0, but it is kept out of the pool that wild critters
        // are drawn from.
        if (position != 0) {
            availableCritters.push_back(EnumUtilities::GetEnum<Critter>(position));
        }
    }
}

void QCritterManager::OnDisable() {
    // Ends because each pass shrinks the list: ReleaseCritter erases the front critter, or, if
    // that reference is dead and yields null, the dead entries.
    while (!critters.empty()) {
        ReleaseCritter(critters.front().Get());
    }
}

void QCritterManager::OnDestroy() {
    // A newer manager may have taken over Instance in its own Awake; that one must stay
    // registered.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

std::vector<int> QCritterManager::RemainingCritters() {
    BitArray found = PlayerManager::Instance().UnlockedCritters;
    // Without this treasure, entries locked on start count as found and so drop out of the result.
    // With four positions, number 2 unlocked and number 3 locked on start, the list is 0 and 1;
    // with the treasure it is 0, 1 and 3.
    if (!PlayerManager::HasTreasure(Treasure::CritterCodex)) {
        for (int position = 1; position < CritterCount; ++position) {
            const ShopItem* entry = ShopItemInventory::GetCritter(EnumUtilities::GetEnum<Critter>(position));
            if (entry != nullptr && entry->LockedOnStart) {
                found.Set(position, true);
            }
        }
    }
    std::vector<int> remaining;
    for (int position = 0; position < CritterCount; ++position) {
        if (!found.Get(position)) {
            remaining.push_back(position);
        }
    }
    return remaining;
}

bool QCritterManager::CanSpawnWildCritter() {
    // The debug flag bypasses every condition below, including the limit of one catch per run.
    if (QDebugManager::CrittersEverytime) {
        return true;
    }
    // Two positions must remain until the mission has been given, then one is enough.
    const std::size_t needed = PlayerManager::Instance().HasBeenGivenCatchACritterMission ? 1 : 2;
    if (RemainingCritters().size() < needed || PlayerManager::TotalHeight() == 0) {
        return false;
    }
    if (!DesignValues::Critter::ChanceOfCritter()) {
        return false;
    }
    return !PlayerManager::CaughtCritterThisRun;
}

const QCritterManager::CritterTemplate* QCritterManager::chooseCritterTemplate(Critter forceCritter) {
    // None means a random pick, which needs a non-empty pool; SpawnCritterAt checks that
    // beforehand. A follower's own type is looked up even if it isn't in the pool.
    if (forceCritter == Critter::None) {
        forceCritter = ListExtensions::RandomElement(availableCritters);
    }
    for (const CritterTemplate& entry : critterTemplates) {
        // A matching entry without a source is passed over, so a later entry of the same type can
        // still serve.
        if (entry.CritterType == forceCritter && entry.source) {
            return &entry;
        }
    }
    engine::Log::Warning(engine::Format("No critter template for {0}; no critter made", ToString(forceCritter)));
    return nullptr;
}

QCritter* QCritterManager::makeCritter(const CritterTemplate& source) {
    engine::GameObject& object = engine::Instantiate(*source.source, &transform());
    QCritter* critter = object.GetComponent<QCritter>();
    if (critter == nullptr) {
        engine::Log::Warning(engine::Format("Critter template '{0}' has no critter; no critter made", object.name()));
        // The copy already exists in the scene at this point, so it has to be removed before
        // giving up.
        engine::Destroy(object);
        return nullptr;
    }
    critter->CritterType = source.CritterType;
    return critter;
}

QCritter* QCritterManager::SpawnCritterAt(int x, int y) {
    if (availableCritters.empty()) {
        return nullptr;
    }
    const CritterTemplate* source = chooseCritterTemplate(Critter::None);
    QCritter* critter = source != nullptr ? makeCritter(*source) : nullptr;
    if (critter == nullptr) {
        return nullptr;
    }
    const MoveDirection facing =
        Zub2RandomUtilities::SharedRandom().NextDouble() > 0.5 ? MoveDirection::Left : MoveDirection::Right;
    // The id is the count before the increment and the name uses the count after it: at 4, the
    // agent gets id 4 and a name ending in 5. Followers draw on the same counter, so the two kinds
    // don't share ids.
    critter->Initialize(x, y, facing, critterCount);
    critterCount += 1;
    critter->gameObject().SetName(critter->gameObject().name() + " " + std::to_string(critterCount));
    critters.emplace_back(critter);
    // The critter is placed right away, but its action loop waits for a player to exist.
    StartRoutine(startWhenPlayerExists(critter));
    return critter;
}

engine::Routine QCritterManager::startWhenPlayerExists(engine::Ref<QCritter> critter) {
    while (!QPlayer::Instance) {
        co_await engine::NextFrame{};
    }
    // The critter may have been destroyed during the wait; the reference then yields null and
    // nothing starts.
    if (QCritter* live = critter.Get()) {
        live->StartMovingRoutine();
    }
}

QCritter* QCritterManager::SpawnCritterFollowerAt(int x, int y, MoveDirection facing, Critter critter,
                                                  int followerSlot) {
    // Being static, this reaches the manager through Instance. Unlike a wild spawn it starts no
    // action loop, since a follower moves by replaying steps.
    QCritterManager* manager = Instance.Get();
    if (manager == nullptr) {
        engine::Log::Warning("No critter manager; the follower is not made");
        return nullptr;
    }
    const CritterTemplate* source = manager->chooseCritterTemplate(critter);
    QCritter* follower = source != nullptr ? manager->makeCritter(*source) : nullptr;
    if (follower == nullptr) {
        return nullptr;
    }
    follower->InitializeFollower(x, y, facing, followerSlot, manager->critterCount);
    manager->critterCount += 1;
    follower->gameObject().SetName(follower->gameObject().name() + " Follower " +
                                   std::to_string(manager->critterCount));
    manager->followers_.emplace_back(follower);
    return follower;
}

QCritter* QCritterManager::GetCritter(Critter critter) const {
    // Searches followers only, so a wild critter of the same type is not found.
    for (const auto& ref : followers_) {
        if (QCritter* follower = ref.Get(); follower != nullptr && follower->CritterType == critter) {
            return follower;
        }
    }
    return nullptr;
}

void QCritterManager::HandleCritterFallAt(int x, int y) {
    // Works on a copy, because a critter released while handling the fall is erased from critters,
    // which would invalidate the loop.
    const std::vector<engine::Ref<QCritter>> loose = critters;
    for (const auto& ref : loose) {
        if (QCritter* critter = ref.Get(); critter != nullptr && Loose(*critter)) {
            critter->HandleFallAt(x, y);
        }
    }
}

float QCritterManager::HideCrittersWithFlash() {
    // Three followers flash at 0.2, 0.4 and 0.6, and 0.8 is returned, just after the last one is
    // hidden at 0.76. With no followers the result is still 0.2.
    float d = kFirstFlash;
    Erase(followers_, nullptr);
    for (const auto& ref : followers_) {
        // Cancelling comes before scheduling, since scheduleFlash overwrites the stored handles
        // and the old steps could then no longer be stopped.
        cancelPendingFlash(ref.Get());
        ref->StopFollowerRoutines();
        scheduleFlash(ref, d, kHideAfterFlash, false);
        d += kHideStep;
    }
    return d;
}

void QCritterManager::MoveAndShowCrittersWithFlash() {
    if (QCritterManager* manager = Instance.Get()) {
        manager->showCrittersWithFlash();
    }
}

void QCritterManager::showCrittersWithFlash() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        engine::Log::Warning("No player to show the critters at");
        return;
    }
    float d = kFirstFlash;
    Erase(followers_, nullptr);
    for (const auto& ref : followers_) {
        cancelPendingFlash(ref.Get());
        // The cell has to change first: CorrectOffsetInstantly places the body from X() and Y().
        // Both happen before the flash is due, so the flash appears at the new spot.
        ref->MoveTo(player->X(), player->Y());
        ref->CorrectOffsetInstantly();
        scheduleFlash(ref, d, kShowAfterFlash, true);
        d += kShowStep;
    }
}

void QCritterManager::scheduleFlash(const engine::Ref<QCritter>& follower, float at, float after, bool show) {
    const engine::Ref<QCritterManager> self(this);
    // Both delays count from now, so the second is at + after. The steps run on QRoutine rather
    // than on the follower, and they hold references, so one that fires after the follower is
    // destroyed does nothing.
    pendingFlash_[follower.Get()] = {
        QRoutine::WaitAndPerform(
            [self, follower, show] {
                if (self && follower) {
                    self->CritterFlash(*follower, show);
                }
            },
            at),
        QRoutine::WaitAndPerform(
            [follower, show] {
                if (follower) {
                    follower->gameObject().SetActive(show);
                }
            },
            at + after),
    };
}

// A later hide or show wins: the earlier one's steps would otherwise hide a shown follower for good.
void QCritterManager::cancelPendingFlash(const QCritter* follower) {
    // The pointer serves purely as a key here. Removing the entry also keeps a later critter at
    // the same address from inheriting old handles.
    const auto found = pendingFlash_.find(follower);
    if (found == pendingFlash_.end()) {
        return;
    }
    const engine::Ref<engine::Component> runner(QRoutine::Instance.Get());
    for (engine::RoutineHandle& handle : found->second) {
        EngineUtilities::SafeStopRoutine(runner, handle);
    }
    pendingFlash_.erase(found);
}

// Showing uses the quarter-size flash at double speed, hiding the half-size one at normal speed. A
// null result doesn't stop the critter from changing, as the activation is a separate scheduled
// step.
engine::GameObject* QCritterManager::CritterFlash(QCritter& critter, bool doSmallFast) {
    const QEffectsPool* effects = QEffectsPool::Instance.Get();
    if (effects == nullptr || !effects->PortalFlashPool) {
        engine::Log::Warning("The critter flash has no effects pool; the critter changes without it");
        return nullptr;
    }
    const std::shared_ptr<ObjectPool> pool = effects->PortalFlashPool;
    engine::GameObject& flash = pool->Acquire();
    flash.transform().SetPosition(critter.transform().position() + engine::Vector3{0.0f, kFlashAbove, 0.0f});
    const float size = doSmallFast ? kSmallFlash : kLargeFlash;
    flash.transform().SetLocalScale({size, size, flash.transform().localScale().z});
    SetLayerOfTree(flash, kFlashLayer);
    auto* skeleton = flash.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    if (skeleton == nullptr) {
        pool->Release(flash);
        return nullptr;
    }
    engine::Color colour = skeleton->GetColor();
    colour.a = kFlashAlpha;
    skeleton->SetColor(colour);
    // A pooled flash keeps its speed, so the large one sets its own back to normal.
    skeleton->SetTimeScale(doSmallFast ? kFastFlash : 1.0f);
    const engine::skeleton::TrackEntry entry = skeleton->state().SetAnimation(0, kFlashClip, false);
    // Without a playing clip the completion callback below would never come, so the flash goes
    // back to the pool at once.
    if (!entry) {
        pool->Release(flash);
        return nullptr;
    }
    // The callback holds the pool weakly, so a flash still playing doesn't keep the pool alive; if
    // the pool is gone, nothing is released.
    const std::weak_ptr<ObjectPool> owner = pool;
    const engine::Ref<engine::GameObject> played(flash);
    entry.OnComplete().AddCallback(nullptr, [owner, played](engine::skeleton::TrackEntry) {
        if (auto live = owner.lock()) {
            live->Release(played);
        }
    });
    return &flash;
}

void QCritterManager::ReleaseCritter(QCritter* critter) {
    // Runs ahead of the null check on purpose: a null argument still clears dead references, which
    // OnDisable depends on to finish.
    Erase(critters, critter);
    if (critter == nullptr) {
        return;
    }
    critter->StopMovingRoutine();
    engine::Destroy(critter->gameObject());
}

void QCritterManager::ReleaseCritterFollower(QCritter* critter) {
    if (critter == nullptr) {
        return;
    }
    // Raised while the critter is still in followers_, so handlers can still find it through
    // GetCritter.
    QCritter::OnCritterFollowerRelease.Raise(critter->CritterType);
    Erase(followers_, critter);
    cancelPendingFlash(critter);
    critter->StopMovingRoutine();
    engine::Destroy(critter->gameObject());
}

void QCritterManager::ReleaseAllCritters() {
    // ReleaseCritter erases from critters, so the loop needs its own copy. Followers are left
    // alone.
    const std::vector<engine::Ref<QCritter>> wild = critters;
    for (const auto& ref : wild) {
        ReleaseCritter(ref.Get());
    }
}

} // namespace game
