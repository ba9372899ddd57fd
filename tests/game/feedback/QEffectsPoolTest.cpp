/*
 * Checks how pooled visual effects are filled, played, returned and reused, and how crate coins
 * are paid. The fixture registers a Forest record with the break effects and builds a spawner from
 * small templates made in code, then steps once so that the spawner starts and fills its pools.
 * Tests hand effects out through the static Create functions, run simulated time past the
 * half-second clip, and read Count, which is the number of idle objects in a pool. Since objects
 * are reused, several tests look for state left over from an earlier play, such as a mirrored
 * scale, a turned skeleton or a faded alpha. The crate tests follow the player's CoinCount
 * instead.
 */
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/feedback/EffectTemplates.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QPoolableEffect.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/runtime/EnvironmentManager.h"
#include "tests/game/feedback/FeedbackFixture.h"

#include <cmath>

namespace feedback_test {
namespace {

using game::QEffectsPool;
using engine::Vector3;

std::shared_ptr<const engine::skeleton::SkeletonData> OneClip(float seconds) {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = "effect";
    engine::skeleton::Animation play;
    play.name = "Play";
    play.duration = seconds;
    engine::skeleton::Animation pickup;
    pickup.name = "NutPickup";
    pickup.duration = 0.25f;
    data->animations = {play, pickup};
    return data;
}

// An effect of one half-second clip on a child skeleton; self-returning ones carry the watcher.
std::shared_ptr<engine::Template> Effect(std::string name, bool selfReturning, bool withSkeleton = true) {
    // The template keeps this builder and may run it after Effect has returned, so the two flags
    // are captured by value.
    return std::make_shared<engine::Template>(std::move(name), [=](engine::GameObject& root) {
        if (withSkeleton) {
            // The skeleton sits on a child while the canvas group and the watcher sit on the root.
            // Code that needs the skeleton therefore has to search below the root, as SkeletonOf
            // does.
            engine::GameObject& art = engine::GameObject::Create("Skeleton", &root.transform());
            art.AddComponent<engine::skeleton::SkeletonAnimation>(OneClip(0.5f), "Play", false);
        }
        root.AddComponent<engine::CanvasGroup>();
        // An effect without the watcher can still come back by itself: the butt-slam test below
        // plays such a one through CreateSkeletonEffect and sees it return.
        if (selfReturning) {
            root.AddComponent<game::QPoolableEffect>();
        }
    });
}

class EffectsPoolTest : public FeedbackTest {
protected:
    // The break templates are not fields that MakePool sets. They come from this record, which has
    // to be registered before the spawner starts, or the block, crystal and crate break pools
    // would have nothing to be filled from.
    void SetUp() override {
        FeedbackTest::SetUp();
        auto record = std::make_shared<game::EnvBreakPfxData>();
        record->BlockBreakTemplate = Effect("ForestBlockBreak", true);
        record->CrystalBreakTemplate = Effect("ForestCrystalBreak", true);
        record->CrateBreakTemplate = Effect("ForestCrateBreak", true);
        engine::Resources::Register(game::EnvBreakPfxData::PathFor(game::Environment::Forest), record);
    }

    // Builds a started spawner. The templates are assigned between AddComponent and Step because
    // the pools are filled when the spawner starts, so a template set after that Step would come
    // too late.
    QEffectsPool& MakePool() {
        MakeRunner();
        auto& pool = Make("Effects").AddComponent<QEffectsPool>();
        // Two templates serve all the fields. Pools that share a template are still separate, each
        // with its own objects and its own Count.
        const auto oneShot = Effect("OneShot", true);
        const auto skeletal = Effect("Skeletal", false);
        pool.portalFlashTemplate = skeletal;
        pool.slideDustTemplate = skeletal;
        pool.buttSlamDustTemplate = skeletal;
        pool.slimeImpactTemplate = oneShot;
        pool.crateNutTemplate = skeletal;
        pool.alertTemplate = skeletal;
        pool.critterTrailTemplate = oneShot;
        pool.critterCollectBigTemplate = oneShot;
        pool.critterCollectSmallTemplate = oneShot;
        pool.mantisLoopTemplate = skeletal;
        pool.zapkinLoopTemplate = skeletal;
        pool.zapkinDisableTemplate = skeletal;
        pool.shatterflameShockwaveTemplate = skeletal;
        pool.energyDeflectorTemplate = skeletal;
        Step();
        return pool;
    }

    // The result of the search is dereferenced unchecked, so pass only effects that were built
    // with a skeleton.
    static engine::skeleton::SkeletonAnimation& SkeletonOf(engine::GameObject& effect) {
        return *effect.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    }
};

TEST_F(EffectsPoolTest, EveryPoolIsFilledWithItsCountWhenTheSpawnerStarts) {
    QEffectsPool& pool = MakePool();
    ASSERT_EQ(QEffectsPool::Instance.Get(), &pool);
    // The table keeps the address of each pool reference, so a pool that was never created shows
    // up as null and is reported by its index before Count is called on it.
    const std::pair<const QEffectsPool::PoolRef*, int> expected[] = {
        {&pool.AlertPool(), 3},           {&pool.BlockBreakPool(), 5},         {&pool.CritterTrailPool(), 5},
        {&pool.CritterCollectBigPool(), 1}, {&pool.CritterCollectSmallPool(), 1}, {&pool.CrystalBreakPool(), 5},
        {&pool.CrateBreakPool(), 5},      {&pool.SlimeImpactPool(), 3},        {&pool.CrateNutPool(), 15},
        {&pool.PortalFlashPool, 4},       {&pool.SlideDustPool, 3},            {&pool.ButtSlamDustPool, 3},
        {&pool.MantisLoopPool, 2},        {&pool.ZapkinLoopPool, 2},           {&pool.ZapkinDisablePool, 5},
        {&pool.ShatterflameShockwavePool, 1}, {&pool.EnergyDeflectorPool, 1},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_NE(*expected[i].first, nullptr) << "pool " << i;
        EXPECT_EQ((*expected[i].first)->Count(), expected[i].second) << "pool " << i;
    }
}

// Four plays on a pool of three mean that at least one object is played twice. Count shows both
// ways of going wrong: an object returned twice would push it above 3, and one that never returned
// would leave it at 2.
TEST_F(EffectsPoolTest, AOneShotSkeletonEffectReturnsOncePerPlayAndALoopedOneNever) {
    QEffectsPool& pool = MakePool();
    const auto& dust = pool.ButtSlamDustPool;
    for (int play = 0; play < 4; ++play) {
        engine::GameObject* effect = QEffectsPool::CreateSkeletonEffect(dust, {0, 0, 0});
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(dust->Count(), 2);
        // The clip lasts 0.5 s, so 0.75 s takes the play past its end with time to spare for the
        // return.
        RunSeconds(0.75f);
        EXPECT_EQ(dust->Count(), 3) << "play " << play;
        EXPECT_FALSE(effect->activeSelf());
    }
    // Mirrored, looped and at double speed. In 3 s the half-second clip goes round about 12 times
    // (3 × 2 / 0.5), so an effect that came back at the end of a clip would have left by then.
    engine::GameObject* looped = QEffectsPool::CreateSkeletonEffect(pool.SlideDustPool, {0, 0, 0}, true, true, 2.0f);
    RunSeconds(3.0f);
    EXPECT_TRUE(looped->activeSelf());
    EXPECT_EQ(pool.SlideDustPool->Count(), 2);
    EXPECT_LT(looped->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(SkeletonOf(*looped).timeScale(), 2.0f);
}

// The slide times its dust, and the critters their flash, by a clip of the effect's own skeleton.
TEST_F(EffectsPoolTest, TheGamesTimedEffectsCarryTheClipsTheirUsersReadTheirLengthFrom) {
    // This test uses the game's own effect content in place of the small templates, because the
    // clip names are what it checks. Both names must give a length above zero on the skeleton that
    // is actually handed out.
    MakeRunner();
    game::content::RegisterEffectContent();
    auto& pool = Make("Effects").AddComponent<QEffectsPool>();
    game::content::AssignEffectTemplates(pool);
    Step();
    const std::pair<const QEffectsPool::PoolRef*, const char*> timed[] = {
        {&pool.SlideDustPool, "SlideVFX"},
        {&pool.PortalFlashPool, "PortalFlash"},
    };
    for (const auto& [effects, clip] : timed) {
        engine::GameObject* effect = QEffectsPool::CreateSkeletonEffect(*effects, {0, 0, 0}, false, true);
        ASSERT_NE(effect, nullptr) << clip;
        EXPECT_GT(game::SkeletonUtilities::GetTimeForClip(SkeletonOf(*effect), clip), 0.0f) << clip;
    }
}

TEST_F(EffectsPoolTest, ABreakBurstIsMirroredOnlyWhenAskedWhateverItsLastUse) {
    MakePool();
    const auto& breaks = QEffectsPool::Instance->BlockBreakPool();
    // Five plays go once round the pool of five, so the hand-outs checked afterwards are objects
    // that have already been played.
    for (const bool flip : {true, false, true, true, false}) {
        QEffectsPool::CreateBlockBreakFX({10, 20, 0}, flip);
        RunSeconds(0.75f); // back in the pool before the next one
    }
    // The oldest idle object is the next one out; check each flip on a fresh hand-out.
    for (const bool flip : {true, false}) {
        QEffectsPool::CreateBlockBreakFX({0, 0, 0}, flip);
        // The burst is found by searching for an active watcher, not through a returned object.
        // That works only while a single effect is active, which is why each pass ends by waiting
        // for its burst to go back.
        engine::GameObject* last = nullptr;
        for (auto* effect : engine::GameObject::FindObjectsOfType<game::QPoolableEffect>()) {
            if (effect->gameObject().activeSelf()) {
                last = &effect->gameObject();
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->transform().localScale().x, flip ? -1.0f : 1.0f);
        RunSeconds(0.75f);
    }
    // All seven bursts must be home again, with none lost or returned twice.
    EXPECT_EQ(breaks->Count(), 5);
}

TEST_F(EffectsPoolTest, ALavaSplashTurnsItsSkeletonForThatPlayAlone) {
    // Lava splashes come out of the slime impact pool, which holds three objects. Three splashes
    // empty it, so the three slime impacts further down must reuse those same objects, and a 90
    // degree turn left on one of them would show.
    QEffectsPool& pool = MakePool();
    for (int i = 0; i < 3; ++i) { // cycle the pool so the next object out is the lava splash's
        QEffectsPool::CreateLavaImpactFX({0, 0, 0});
    }
    for (auto* effect : engine::GameObject::FindObjectsOfType<game::QPoolableEffect>()) {
        if (effect->gameObject().activeSelf()) {
            EXPECT_FLOAT_EQ(SkeletonOf(effect->gameObject()).transform().localEulerAngles().z, 90.0f);
        }
    }
    RunSeconds(0.75f);
    // All three have to be idle here, or the slime impacts would not be certain to get the objects
    // the splashes turned.
    ASSERT_EQ(pool.SlimeImpactPool()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QEffectsPool::CreateSlimeImpactFX({0, 0, 0}, false);
    }
    for (auto* effect : engine::GameObject::FindObjectsOfType<game::QPoolableEffect>()) {
        if (effect->gameObject().activeSelf()) {
            EXPECT_FLOAT_EQ(SkeletonOf(effect->gameObject()).transform().localEulerAngles().z, 0.0f);
        }
    }
}

TEST_F(EffectsPoolTest, AnEffectWithNothingToPlayReturnsOnTheFrameItIsHandedOut) {
    MakeRunner();
    auto pool = std::make_shared<game::ObjectPool>(Effect("Empty", true, false), game::ObjectPool::ScaleAndRotationReset);
    engine::GameObject& effect = pool->Acquire();
    // OnAcquire is called by hand, with the pool the object belongs to. No step runs before the
    // checks, so the return has to happen inside this call and cannot wait for a later update.
    effect.GetComponent<game::QPoolableEffect>()->OnAcquire(pool);
    EXPECT_EQ(pool->Count(), 1);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(EffectsPoolTest, TheAlertPopsAboveTheCreatureAndReturnsWithItsAlphaBack) {
    QEffectsPool& pool = MakePool();
    QEffectsPool::CreateAlertFX({100, 1000, 0});
    engine::GameObject* alert = nullptr;
    for (auto* group : engine::GameObject::FindObjectsOfType<engine::CanvasGroup>()) {
        // The small templates all carry a canvas group, so the alert is picked out by being active
        // and above the creature's height of 1000. It is expected 300 higher, at 1300.
        if (group->gameObject().activeSelf() && group->gameObject().transform().position().y > 1000) {
            alert = &group->gameObject();
        }
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_FLOAT_EQ(alert->transform().position().y, 1300.0f);
    RunSeconds(0.5f);
    // At 0.5 s the fade is under way, and by 1 s the alert is back in its pool. Its alpha must be
    // 1 again by then, since the next alert may reuse this object and would otherwise start out
    // faded.
    EXPECT_LT(alert->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(pool.AlertPool()->Count(), 3);
    EXPECT_FLOAT_EQ(alert->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

// A world number and how many bursts of coins a crate gives there.
struct CrateCase {
    int world;
    int bursts;
};

class CrateBurstTest : public EffectsPoolTest, public ::testing::WithParamInterface<CrateCase> {};

// Coin i of a burst lands 0.5 s after the burst and is paid i × 0.1 s later; bursts come 0.3 s apart.
TEST_P(CrateBurstTest, EveryCoinIsPaidOnceAtItsOwnTime) {
    const CrateCase c = GetParam();
    game::PlayerManager::World = c.world;
    MakePool();
    // Seeded after MakePool, so nothing drawn while the pools are set up can shift the sequence
    // that the crate code sees.
    game::ScopedSharedRandom seeded(game::SeededRandom(11));
    int singleCoins = 0;
    // The callback holds references to locals and is registered under the fixture's address, so it
    // must be removed before the test returns.
    game::PlayerManager::OnSingleNutPickup.AddCallback(this, [&](bool mantis) {
        EXPECT_FALSE(mantis);
        ++singleCoins;
    });
    // Predicts the coin count from a second generator with the same seed, which leaves the shared
    // one untouched. This holds only while the count is the first draw the crate code makes, and
    // one count serves every burst.
    const int coins = [] {
        game::SeededRandom copy(11);
        return copy.Next(4, 8);
    }();
    QEffectsPool::DoAllCrateFX({0, 960, 0});
    // Game-time waits count the frame they start in, so a coin may come one frame early.
    RunSeconds(0.5f - 2 * kTick);
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 0u);
    RunSeconds(4 * kTick);
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 1u);
    // About 0.6 s have now passed, when coin 1 of the first burst is due. A second burst starts at
    // 0.3 s and pays its first coin at 0.8 s, so the total is two in every world tested.
    RunSeconds(0.1f);
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 2u);
    // With three bursts the last starts at 0.6 s and lands at 1.1 s. Five more seconds cover all
    // its coins and would also reveal any coin paid twice.
    RunSeconds(5.0f);
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, static_cast<std::uint32_t>(coins * c.bursts));
    EXPECT_EQ(singleCoins, coins * c.bursts);
    game::PlayerManager::OnSingleNutPickup.RemoveAll(this);
}

// The number of bursts grows from world 2 to world 4, and world 7 checks that it stays at three
// beyond that.
INSTANTIATE_TEST_SUITE_P(Worlds, CrateBurstTest,
                         ::testing::Values(CrateCase{1, 1}, CrateCase{2, 1}, CrateCase{3, 2}, CrateCase{4, 3},
                                           CrateCase{7, 3}));

TEST_F(EffectsPoolTest, ASoftPauseHoldsTheCoinsPaymentsButNotTheirFlight) {
    MakePool();
    int holder = 0;
    QEffectsPool::DoAllCrateFX({0, 960, 0});
    // The address of a local serves as the token of whoever holds the pause, so UnPause has to be
    // given the same one.
    game::KXTime::Pause(&holder);
    RunSeconds(2.0f);
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 0u);
    game::KXTime::UnPause(&holder);
    RunSeconds(2.0f);
    // The generator is not seeded here, so only the smallest count is checked. Coin 3 is due at
    // 0.5 + 3 × 0.1 = 0.8 s, well within the two seconds after the pause ends.
    EXPECT_GE(game::PlayerManager::Instance().CoinCount, 4u);
}

} // namespace
} // namespace feedback_test
