/*
 * Spawns the short effects of a gameplay scene from object pools and pays out the coins of broken
 * crates. Start registers the instance and fills the pools; the static Create calls then find it
 * through Live, take an object, place it and arrange its return. That return comes from a tween's
 * end, an animation's end, the effect's QPoolableEffect or, for coins, the end of their routine. A
 * kind without a template has no pool, and its plays are skipped.
 */
#include "game/feedback/QEffectsPool.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "game/feedback/QPoolableEffect.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"

namespace game {

namespace {

using engine::Vector3;
namespace tw = engine::tween;

// Unit of the vertical offsets: a critter trail starts 192 above its target, a collect effect 96
// above its position, and crate coins 192 below the crate's.
constexpr float kBlock = 192.0f;

engine::skeleton::SkeletonAnimation* FirstSkeleton(engine::GameObject& effect) {
    return effect.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
}

// The tween has no length and is completed within the call, so the scale is in place before the
// effect is started.
void SetXScaleAtOnce(engine::Transform& t, float x) {
    tw::DOScaleX(t, x, 0).Complete();
}

// The difficulty is worked out from the player's state at each call, so two calls may give
// different counts.
int CrateBurstsForWorld() {
    const QDifficultyManager difficulty({PlayerManager::World, PlayerManager::TotalHeight(),
                                         PlayerManager::IsCritterEquipped(Critter::Zudododed)});
    return difficulty.GetCrateBurstsForWorld();
}

void VoiceCoinBurst() {
    if (auto* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayCrateMultiBurstSFX();
    }
}

void VoiceCoinCollect() {
    if (auto* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayCoinCollectSFX();
    }
}

} // namespace

// A missing template is logged once here and gives a null pool; the play methods test for that and
// return.
QEffectsPool::PoolRef QEffectsPool::MakePool(const TemplateRef& effectTemplate, int prefill, const char* name) {
    if (!effectTemplate) {
        engine::Log::Warning(engine::Format("Effects pool: no template for {0}; those effects are not shown", name));
        return nullptr;
    }
    auto pool = std::make_shared<ObjectPool>(effectTemplate, ObjectPool::ScaleAndRotationReset);
    pool->Fill(prefill);
    return pool;
}

void QEffectsPool::Start() {
    Instance = this;
    // Must come before the break pools are made, as their templates are taken from this record. It
    // is read once, so a later change of environment leaves these pools as they are.
    breakTemplates = EnvBreakPfxData::Load(EnvironmentManager::Environment);
    const TemplateRef noTemplate;
    // Picks one template out of the record by member pointer. Without a record it gives an empty
    // one, which MakePool logs and turns into no pool.
    const auto breakTemplate = [this](TemplateRef EnvBreakPfxData::*field) {
        return breakTemplates ? (*breakTemplates).*field : TemplateRef{};
    };
    alertPool = MakePool(alertTemplate, 3, "alertTemplate");
    blockBreakPool = MakePool(breakTemplate(&EnvBreakPfxData::BlockBreakTemplate), 5, "the block break");
    critterTrailPool = MakePool(critterTrailTemplate, 5, "critterTrailTemplate");
    critterCollectBigPool = MakePool(critterCollectBigTemplate, 1, "critterCollectBigTemplate");
    critterCollectSmallPool = MakePool(critterCollectSmallTemplate, 1, "critterCollectSmallTemplate");
    crystalBreakPool = MakePool(breakTemplate(&EnvBreakPfxData::CrystalBreakTemplate), 5, "the crystal break");
    crateBreakPool = MakePool(breakTemplate(&EnvBreakPfxData::CrateBreakTemplate), 5, "the crate break");
    slimeImpactPool = MakePool(slimeImpactTemplate, 3, "slimeImpactTemplate");
    crateNutPool = MakePool(crateNutTemplate, 15, "crateNutTemplate");
    PortalFlashPool = MakePool(portalFlashTemplate, 4, "portalFlashTemplate");
    SlideDustPool = MakePool(slideDustTemplate, 3, "slideDustTemplate");
    ButtSlamDustPool = MakePool(buttSlamDustTemplate, 3, "buttSlamDustTemplate");
    MantisLoopPool = MakePool(mantisLoopTemplate, 2, "mantisLoopTemplate");
    ZapkinLoopPool = MakePool(zapkinLoopTemplate, 2, "zapkinLoopTemplate");
    ZapkinDisablePool = MakePool(zapkinDisableTemplate, 5, "zapkinDisableTemplate");
    ShatterflameShockwavePool = MakePool(shatterflameShockwaveTemplate, 1, "shatterflameShockwaveTemplate");
    EnergyDeflectorPool = MakePool(energyDeflectorTemplate, 1, "energyDeflectorTemplate");
}

void QEffectsPool::OnDestroy() {
    // Another pool may have registered since; its registration must survive this one's end.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

// Gives the registered pool, or null after logging which operation was asked for. Callers test the
// result and still have to check the single pool they use.
QEffectsPool* QEffectsPool::Live(const char* operation) {
    QEffectsPool* live = Instance.Get();
    if (live == nullptr) {
        engine::Log::Warning(engine::Format("{0} without an effects pool in the scene; nothing shown", operation));
    }
    return live;
}

engine::GameObject* QEffectsPool::CreateSkeletonEffect(const PoolRef& effectPool, const Vector3& position, bool flipX,
                                                       bool loop, float timeScale) {
    if (!effectPool) {
        engine::Log::Warning("CreateSkeletonEffect without a pool; nothing shown");
        return nullptr;
    }
    engine::GameObject& effect = effectPool->Acquire();
    effect.transform().SetPosition(position);
    if (flipX) {
        // Only the sign of x changes, so the scale the object came with is kept: 1.5 becomes -1.5.
        const Vector3 scale = effect.transform().localScale();
        effect.transform().SetLocalScale({-scale.x, scale.y, scale.z});
    }
    auto* skeleton = FirstSkeleton(effect);
    if (skeleton == nullptr) {
        engine::Log::Warning(engine::Format("Skeleton effect '{0}' has no skeleton", effect.name()));
        return &effect;
    }
    const auto entry = skeleton->state().SetAnimation(0, skeleton->animationName(), loop);
    skeleton->SetTimeScale(timeScale);
    if (!loop && entry) {
        // The entry is this play's own, so each play returns the effect exactly once.
        std::weak_ptr<ObjectPool> pool = effectPool;
        engine::Ref<engine::GameObject> self(effect);
        entry.OnComplete().AddCallback(nullptr, [pool, self](engine::skeleton::TrackEntry) {
            if (auto owner = pool.lock()) {
                owner->Release(self);
            }
        });
    }
    return &effect;
}

void QEffectsPool::PlayPositioned(const PoolRef& pool, const Vector3& position) {
    if (!pool) {
        return;
    }
    engine::GameObject& effect = pool->Acquire();
    effect.transform().SetPosition(position);
    if (auto* poolable = effect.GetComponent<QPoolableEffect>()) {
        // The effect is handed its pool only once it is in place, so whatever it starts on being
        // acquired begins at the right spot.
        poolable->OnAcquire(pool);
    }
}

void QEffectsPool::PlayMirrored(const PoolRef& pool, const Vector3& position, bool flip) {
    if (!pool) {
        return;
    }
    engine::GameObject& effect = pool->Acquire();
    effect.transform().SetPosition(position);
    // Sets x to 1 or -1 outright, whichever way the object faced in its last play; flipping the
    // current sign would depend on that.
    SetXScaleAtOnce(effect.transform(), flip ? -1.0f : 1.0f);
    if (auto* poolable = effect.GetComponent<QPoolableEffect>()) {
        poolable->OnAcquire(pool);
    }
}

// Shows an alert that rises in two steps and then returns itself. From a position at height 0 it
// appears at 300, bounces to 380 in 0.3 seconds, then climbs to 460 in 0.4 seconds while fading
// out. Both callbacks look the object up again, since it may be destroyed while a tween is under
// way.
void QEffectsPool::CreateAlertFX(const Vector3& position) {
    QEffectsPool* live = Live("CreateAlertFX");
    if (live == nullptr || !live->alertPool) {
        return;
    }
    PoolRef pool = live->alertPool;
    engine::GameObject& alert = pool->Acquire();
    engine::Transform& t = alert.transform();
    t.SetPosition(position + Vector3{0, 300, 0});
    std::weak_ptr<ObjectPool> weakPool = pool;
    engine::Ref<engine::GameObject> self(alert);
    tw::DOMoveY(t, t.position().y + 80, 0.3f).SetEase(tw::Ease::OutBounce).OnComplete([self, weakPool] {
        auto* object = self.Get();
        if (object == nullptr) {
            return;
        }
        if (auto* group = object->GetComponent<engine::CanvasGroup>()) {
            // The fade takes 0.35 seconds against 0.4 for the climb, so it is over before the
            // alpha is set back; a longer one would fade the returned object again.
            tw::DOFade(*group, 0, 0.35f);
        }
        engine::Transform& moved = object->transform();
        tw::DOMoveY(moved, moved.position().y + 80, 0.4f).SetEase(tw::Ease::InQuad).OnComplete([self, weakPool] {
            auto* done = self.Get();
            if (done == nullptr) {
                return;
            }
            if (auto* group = done->GetComponent<engine::CanvasGroup>()) {
                // The object goes back opaque, or the next alert taken from the pool would start
                // out invisible.
                group->SetAlpha(1);
            }
            if (auto owner = weakPool.lock()) {
                owner->Release(self);
            }
        });
    });
}

void QEffectsPool::CreateBlockBreakFX(const Vector3& position, bool flipX) {
    if (QEffectsPool* live = Live("CreateBlockBreakFX")) {
        PlayMirrored(live->blockBreakPool, position, flipX);
    }
}

void QEffectsPool::CreateCrystalBreakFX(const Vector3& position) {
    if (QEffectsPool* live = Live("CreateCrystalBreakFX")) {
        PlayPositioned(live->crystalBreakPool, position);
    }
}

void QEffectsPool::CreateCritterTrailFX(engine::Transform& transform) {
    QEffectsPool* live = Live("CreateCritterTrailFX");
    if (live == nullptr || !live->critterTrailPool) {
        return;
    }
    engine::GameObject& trail = live->critterTrailPool->Acquire();
    trail.transform().SetPosition(transform.position() + Vector3{0, kBlock, 0});
    if (auto* poolable = trail.GetComponent<QPoolableEffect>()) {
        poolable->OnAcquire(live->critterTrailPool);
    }
    // The trail becomes a child of its target last, after it has been placed in world space, and
    // moves along with the target from then on.
    trail.transform().SetParent(&transform, true);
}

void QEffectsPool::CreateCritterCollectFX(bool big, const Vector3& position) {
    if (QEffectsPool* live = Live("CreateCritterCollectFX")) {
        PlayPositioned(big ? live->critterCollectBigPool : live->critterCollectSmallPool,
                       position + Vector3{0, kBlock / 2, 0});
    }
}

void QEffectsPool::CreateSlimeImpactFX(const Vector3& locPosition, bool flip) {
    if (QEffectsPool* live = Live("CreateSlimeImpactFX")) {
        if (!live->slimeImpactPool) {
            return;
        }
        engine::GameObject& effect = live->slimeImpactPool->Acquire();
        effect.transform().SetPosition(locPosition);
        // A lava splash turned this object's skeleton; a slime splash is upright.
        if (auto* skeleton = FirstSkeleton(effect)) {
            skeleton->transform().SetLocalEulerAngles({0, 0, 0});
        }
        SetXScaleAtOnce(effect.transform(), flip ? -1.0f : 1.0f);
        if (auto* poolable = effect.GetComponent<QPoolableEffect>()) {
            poolable->OnAcquire(live->slimeImpactPool);
        }
    }
}

void QEffectsPool::CreateLavaImpactFX(const Vector3& locPosition) {
    if (QEffectsPool* live = Live("CreateLavaImpactFX")) {
        if (!live->slimeImpactPool) {
            return;
        }
        engine::GameObject& effect = live->slimeImpactPool->Acquire();
        effect.transform().SetPosition(locPosition);
        if (auto* skeleton = FirstSkeleton(effect)) {
            // Slime and lava share one pool. The turn is made on the skeleton's transform, and
            // CreateSlimeImpactFX sets that back to upright when it gets the same object later.
            tw::DOLocalRotate(skeleton->transform(), 90, 0).Complete();
        }
        if (auto* poolable = effect.GetComponent<QPoolableEffect>()) {
            poolable->OnAcquire(live->slimeImpactPool);
        }
    }
}

void QEffectsPool::CreateCrateBreakFX(const Vector3& locPosition, bool flip) {
    if (QEffectsPool* live = Live("CreateCrateBreakFX")) {
        PlayMirrored(live->crateBreakPool, locPosition, flip);
    }
}

void QEffectsPool::DoAllCrateFX(const Vector3& startPosition) {
    CreateCrateBreakFX(startPosition, false);
    QRoutine* runner = QRoutine::Instance.Get();
    if (runner == nullptr) {
        engine::Log::Error("DoAllCrateFX without a routine runner: the crate's coins are not paid");
        return;
    }
    // The bursts run on QRoutine and not on the pool's own component, so they are not bound to
    // that component's life.
    runner->StartRoutine(BurstRoutine(startPosition - Vector3{0, kBlock, 0}));
}

// Throws the coins of a crate in bursts about 0.3 seconds apart. A burst does not wait for the one
// before: the first coin of a burst pays after 0.5 seconds, when the next burst is normally in the
// air already.
engine::Routine QEffectsPool::BurstRoutine(Vector3 start) {
    const int coins = DesignValues::Crate::NumCoins.intValue();
    // The burst count is asked for again before each burst, while the number of coins in a burst
    // is fixed at the start.
    for (int burst = 0; burst < CrateBurstsForWorld(); ++burst) {
        // Looked up anew for each burst, as the scene may have ended during the wait. Bursts not
        // yet thrown are then dropped, while coins already started have their own routines.
        QEffectsPool* live = Instance.Get();
        QRoutine* runner = QRoutine::Instance.Get();
        if (live == nullptr || runner == nullptr || !live->crateNutPool) {
            co_return;
        }
        for (int i = 0; i < coins; ++i) {
            const Vector3 landing = start + DesignValues::Crate::RandomCoinDirection();
            // The delay does not hold back the throw: all coins of a burst fly at once and are
            // collected in turn. Coin 0 pays after 0.5 seconds and coin 3 after 0.8.
            runner->StartRoutine(CoinRoutine(live->crateNutPool, start, landing, static_cast<float>(i) * 0.1f));
            VoiceCoinBurst();
        }
        KXTime::WaitForSeconds wait(0.3f);
        co_await engine::NextFrame{};
        co_await wait;
    }
}

// Runs one coin from throw to return. The arguments are taken by value because the routine
// outlives the caller's variables, and the shared pool pointer keeps the pool alive until the coin
// is back in it.
engine::Routine QEffectsPool::CoinRoutine(PoolRef pool, Vector3 start, Vector3 landing, float delay) {
    engine::GameObject& coin = pool->Acquire();
    engine::Ref<engine::GameObject> self(coin);
    engine::Transform& t = coin.transform();
    t.SetPosition(start);
    // Starts at nothing and grows to full size during the first 0.3 seconds of the half-second
    // jump.
    t.SetLocalScale({0, 0, 0});
    tw::DOScale(t, 1.0f, 0.3f).SetEase(tw::Ease::OutBack);
    tw::DOJump(t, landing, DesignValues::Crate::CoinSprayHeight.floatValue(), 1, 0.5f).SetEase(tw::Ease::OutCubic);
    co_await KXTime::WaitForSeconds(delay + 0.5f);
    // Paid before the check that the object still exists, so a coin destroyed in flight still
    // counts for the player.
    PlayerManager::AddCoins(1);
    PlayerManager::DoNutPickupEvent(false);
    VoiceCoinCollect();
    if (!self) {
        co_return;
    }
    auto* skeleton = FirstSkeleton(*self);
    if (skeleton != nullptr) {
        skeleton->state().SetAnimation(0, "NutPickup", false);
        // The coin stays out for the length of the pickup clip; released sooner, it could be
        // thrown again in the middle of it.
        co_await KXTime::WaitForSeconds(SkeletonUtilities::GetTimeForClip(*skeleton, "NutPickup"));
    }
    if (!self) {
        co_return;
    }
    // The skeleton is fetched again because the pointer from before the wait may no longer be
    // valid.
    if (skeleton = FirstSkeleton(*self); skeleton != nullptr) {
        // Clears the pickup animation and its last pose, which the next coin made from this object
        // would otherwise start with.
        skeleton->state().ClearTrack(0);
        skeleton->skeleton().SetToSetupPose();
    }
    pool->Release(self);
}

} // namespace game
