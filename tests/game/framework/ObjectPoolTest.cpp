#include "game/framework/ObjectPool.h"

#include "engine/core/Routine.h"
#include "game/framework/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using framework_test::FrameworkTest;
using game::ObjectPool;

class ObjectPoolTest : public FrameworkTest {
protected:
    ObjectPoolTest() { source->SetLocalScale({2, 2, 1}).SetLocalEulerAngles({0, 0, 45}); }

    std::shared_ptr<engine::Template> source =
        std::make_shared<engine::Template>("Block", [this](engine::GameObject&) { ++made; });
    int made = 0;
    ObjectPool pool{source, ObjectPool::ScaleAndRotationReset};
};

TEST_F(ObjectPoolTest, FirstAcquireOfAnEmptyPoolMakesOneActiveObject) {
    engine::GameObject& object = pool.Acquire();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(object.name(), "Block(Clone)");
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(ObjectPoolTest, IdleObjectsAreReusedOldestFirst) {
    engine::GameObject& x = pool.Acquire();
    pool.Fill(3);
    pool.Release(x);
    std::vector<engine::GameObject*> handedOut;
    for (int i = 0; i < 4; ++i) {
        handedOut.push_back(&pool.Acquire());
    }
    EXPECT_EQ(handedOut[3], &x);
    EXPECT_EQ(made, 4);
    pool.Release(handedOut[1]);
    pool.Release(handedOut[0]);
    EXPECT_EQ(&pool.Acquire(), handedOut[1]);
    EXPECT_EQ(&pool.Acquire(), handedOut[0]);
}

TEST_F(ObjectPoolTest, ReleaseDeactivatesDetachesAndInitializerRestoresTheTemplatesLook) {
    engine::GameObject& parent = Make("row");
    engine::GameObject& object = pool.Acquire();
    object.transform().SetParent(&parent.transform());
    object.transform().SetLocalScale({5, 5, 5});
    object.transform().SetEulerAngles({0, 0, 90});
    pool.Release(object);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(object.transform().parent(), nullptr);

    EXPECT_EQ(&pool.Acquire(), &object);
    EXPECT_EQ(object.transform().localScale(), (engine::Vector3{2, 2, 1}));
    EXPECT_FLOAT_EQ(object.transform().eulerAngles().z, 45.0f);
}

TEST_F(ObjectPoolTest, DoubleReleaseIsIgnoredSoNoObjectGoesToTwoUsers) {
    engine::GameObject& object = pool.Acquire();
    pool.Release(object);
    pool.Release(object);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already idle"));
    engine::GameObject& first = pool.Acquire();
    engine::GameObject& second = pool.Acquire();
    EXPECT_NE(&first, &second);
}

// An effect that hands itself back whenever it is switched off. It outlives the test body (the scene
// goes with the app), so it shares the pool pointer instead of referring to a local.
class ReleaseOnDisable : public engine::Component {
public:
    explicit ReleaseOnDisable(std::shared_ptr<ObjectPool*> pool) : pool_(std::move(pool)) {}
    void OnDisable() override {
        if (*pool_ != nullptr) {
            (*pool_)->Release(gameObject());
        }
    }

private:
    std::shared_ptr<ObjectPool*> pool_;
};

TEST_F(FrameworkTest, ReleaseFromTheObjectsOwnDisableHookIsIgnored) {
    const auto owner = std::make_shared<ObjectPool*>(nullptr);
    auto source = std::make_shared<engine::Template>(
        "Effect", [owner](engine::GameObject& object) { object.AddComponent<ReleaseOnDisable>(owner); });
    ObjectPool pool(source, ObjectPool::NoOpReset);
    *owner = &pool;
    engine::GameObject& object = pool.Acquire();
    pool.Release(object);
    EXPECT_EQ(pool.Count(), 1);
    engine::GameObject& first = pool.Acquire();
    engine::GameObject& second = pool.Acquire();
    EXPECT_NE(&first, &second);
    *owner = nullptr;
}

TEST_F(ObjectPoolTest, DestroyedObjectsAreNeverHandedOutOrTakenBack) {
    pool.Fill(2);
    engine::GameObject& kept = pool.Acquire();
    pool.Release(kept);
    engine::GameObject& doomed = pool.Acquire();
    engine::GameObject& survivor = pool.Acquire();
    pool.Release(doomed);
    pool.Release(survivor);
    engine::Destroy(doomed); // deferred: still in memory until the frame ends
    EXPECT_EQ(&pool.Acquire(), &survivor);

    engine::GameObject& gone = pool.Acquire();
    engine::Destroy(gone);
    pool.Release(gone);
    const engine::Ref<engine::GameObject> ref(gone);
    app.RunPendingDestroys();
    pool.Release(ref);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(ObjectPoolTest, IdleObjectDestroyedFromOutsideIsSkipped) {
    pool.Fill(2);
    engine::GameObject& first = pool.Acquire();
    engine::GameObject& second = pool.Acquire();
    pool.Release(first);
    pool.Release(second);
    engine::DestroyImmediate(first);
    EXPECT_EQ(&pool.Acquire(), &second);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(ObjectPoolTest, FillReplacesTheIdleObjectsAndClearLeavesHandedOutOnesAlone) {
    pool.Fill(2);
    engine::GameObject& out = pool.Acquire();
    const engine::Ref<engine::GameObject> outRef(out);
    pool.Fill(5);
    EXPECT_EQ(pool.Count(), 5);
    app.RunPendingDestroys();
    EXPECT_EQ(made, 7);
    pool.Clear();
    app.RunPendingDestroys();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(outRef);
}

class Filler : public engine::Component {
public:
    Filler(ObjectPool& pool, int count, int every) : pool_(pool), count_(count), every_(every) {}
    void Awake() override { handle = StartRoutine(pool_.Fill(count_, every_)); }
    engine::RoutineHandle handle;

private:
    ObjectPool& pool_;
    int count_;
    int every_;
};

TEST_F(ObjectPoolTest, FrameSpreadFillMakesSomeObjectsPerFrame) {
    struct Case {
        int count;
        int every;
        std::vector<int> idleAfterEachFrame; // the routine ends in the frame after the last entry grows
        int framesRunning;
    };
    const std::vector<Case> cases = {{5, 2, {2, 4, 5}, 2}, {4, 2, {2, 4, 4}, 2}, {3, 0, {3}, 0}};
    for (const Case& c : cases) {
        auto& filler = Make().AddComponent<Filler>(pool, c.count, c.every);
        std::vector<int> idle = {pool.Count()};
        int running = 0;
        while (filler.handle.IsRunning() && running < 10) {
            Step();
            ++running;
            idle.push_back(pool.Count());
        }
        idle.resize(c.idleAfterEachFrame.size(), pool.Count());
        EXPECT_EQ(idle, c.idleAfterEachFrame) << c.count << "/" << c.every;
        EXPECT_EQ(running, c.framesRunning) << c.count << "/" << c.every;
        EXPECT_EQ(pool.Count(), c.count);
    }
}

TEST_F(FrameworkTest, CopiesThatDestroyThemselvesWhileMadeAreHandedOutSafely) {
    // A copy that destroys itself at once in its Awake (or when the pool puts it away) must not leave the
    // pool holding freed memory, nor make copies for ever.
    struct SelfDestroying : engine::Component {
        bool inAwake = true;
        void Awake() override {
            if (inAwake) {
                engine::DestroyImmediate(gameObject());
            }
        }
        void OnDisable() override { engine::DestroyImmediate(gameObject()); }
    };
    for (const bool inAwake : {true, false}) {
        auto source = std::make_shared<engine::Template>("Doomed", [inAwake](engine::GameObject& root) {
            root.AddComponent<SelfDestroying>().inAwake = inAwake;
        });
        ObjectPool pool{source, ObjectPool::NoOpReset};
        engine::GameObject& object = pool.Acquire();
        EXPECT_EQ(object.name(), "Doomed(Clone)");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "destroy themselves")) << inAwake;
        EXPECT_EQ(pool.Count(), 0);
        Step();
    }
}

TEST_F(FrameworkTest, PoolWithoutATemplateFailsClearly) {
    EXPECT_THROW(ObjectPool(nullptr, ObjectPool::NoOpReset), std::invalid_argument);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs a template"));
}

TEST_F(FrameworkTest, PoolParentIsOneObjectNamedPool) {
    engine::Transform& parent = ObjectPool::poolParent();
    EXPECT_EQ(parent.gameObject().name(), "Pool");
    EXPECT_EQ(&ObjectPool::poolParent(), &parent);
}

} // namespace
