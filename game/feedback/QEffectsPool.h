#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "game/framework/ObjectPool.h"
#include "game/world/EnvironmentRecords.h"
#include <memory>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

// The gameplay scene's spawner of short effects, one pool per kind, filled when it starts. One-shot
// effects return themselves; looped ones and those taken from the public pools go back with their taker.
class QEffectsPool : public engine::Component {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;
    using PoolRef = std::shared_ptr<ObjectPool>;

    // Set by the start hook, cleared when destroyed.
    static inline engine::Ref<QEffectsPool> Instance;

    // Set on the scene object.
    TemplateRef portalFlashTemplate;
    TemplateRef slideDustTemplate;
    TemplateRef buttSlamDustTemplate;
    TemplateRef slimeImpactTemplate;
    TemplateRef crateNutTemplate;
    TemplateRef alertTemplate;
    TemplateRef critterTrailTemplate;
    TemplateRef critterCollectBigTemplate;
    TemplateRef critterCollectSmallTemplate;
    TemplateRef mantisLoopTemplate;
    TemplateRef zapkinLoopTemplate;
    TemplateRef zapkinDisableTemplate;
    TemplateRef shatterflameShockwaveTemplate;
    TemplateRef energyDeflectorTemplate;

    // Taken from and returned to by other parts of the game; none before the start hook.
    PoolRef PortalFlashPool;
    PoolRef SlideDustPool;
    PoolRef ButtSlamDustPool;
    PoolRef MantisLoopPool;
    PoolRef ZapkinLoopPool;
    PoolRef ZapkinDisablePool;
    PoolRef ShatterflameShockwavePool;
    PoolRef EnergyDeflectorPool;

    // Plays the effect's skeleton from the given pool; a one-shot returns itself when its animation
    // completes, a looped one is returned by the caller. None (with a log line) for a missing pool.
    static engine::GameObject* CreateSkeletonEffect(const PoolRef& effectPool, const engine::Vector3& position,
                                                    bool flipX = false, bool loop = false,
                                                    float timeScale = 1.0f);
    static void CreateAlertFX(const engine::Vector3& position);
    static void CreateBlockBreakFX(const engine::Vector3& position, bool flipX);
    static void CreateCrystalBreakFX(const engine::Vector3& position);
    static void CreateCritterTrailFX(engine::Transform& transform);
    static void CreateCritterCollectFX(bool big, const engine::Vector3& position);
    static void CreateSlimeImpactFX(const engine::Vector3& locPosition, bool flip);
    static void CreateLavaImpactFX(const engine::Vector3& locPosition);
    static void CreateCrateBreakFX(const engine::Vector3& locPosition, bool flip);
    // The crate break and its coin bursts, which pay their coins one by one.
    static void DoAllCrateFX(const engine::Vector3& startPosition);

    // The private pools, for tests and benchmarks.
    const PoolRef& BlockBreakPool() const { return blockBreakPool; }
    const PoolRef& CrystalBreakPool() const { return crystalBreakPool; }
    const PoolRef& CrateBreakPool() const { return crateBreakPool; }
    const PoolRef& SlimeImpactPool() const { return slimeImpactPool; }
    const PoolRef& CrateNutPool() const { return crateNutPool; }
    const PoolRef& AlertPool() const { return alertPool; }
    const PoolRef& CritterTrailPool() const { return critterTrailPool; }
    const PoolRef& CritterCollectBigPool() const { return critterCollectBigPool; }
    const PoolRef& CritterCollectSmallPool() const { return critterCollectSmallPool; }
    // The break templates of the environment current at the start; none when its record is missing.
    const std::shared_ptr<EnvBreakPfxData>& BreakTemplates() const { return breakTemplates; }

    void Start() override;
    void OnDestroy() override;

private:
    static QEffectsPool* Live(const char* operation);
    static PoolRef MakePool(const TemplateRef& effectTemplate, int prefill, const char* name);
    static void PlayPositioned(const PoolRef& pool, const engine::Vector3& position);
    static void PlayMirrored(const PoolRef& pool, const engine::Vector3& position, bool flip);
    static engine::Routine BurstRoutine(engine::Vector3 start);
    static engine::Routine CoinRoutine(PoolRef pool, engine::Vector3 start, engine::Vector3 landing,
                                       float delay);

    PoolRef blockBreakPool;
    PoolRef crystalBreakPool;
    PoolRef crateBreakPool;
    PoolRef slimeImpactPool;
    PoolRef crateNutPool;
    PoolRef alertPool;
    PoolRef critterTrailPool;
    PoolRef critterCollectBigPool;
    PoolRef critterCollectSmallPool;
    std::shared_ptr<EnvBreakPfxData> breakTemplates;
};

} // namespace game
