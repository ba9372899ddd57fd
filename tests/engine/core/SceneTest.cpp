/*
 * Registers scene builders by name, loads them and checks what is replaced, what survives and in
 * which frame. `LoadSceneNow` switches within the call, `LoadScene` at the end of the frame, and
 * `LoadSceneAsync` one frame later, through an operation that can be polled or awaited. Objects
 * moved to the persistent scene stay alive across loads, together with their children and
 * routines. Expected results are read from the active scene, from references that turn empty, and
 * from the fixture's log and journal.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/Headless.h"
#include "support/Journal.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Scenes = support::HeadlessTest;

// Counts the frames its routine has lived through. `Start` runs in the first frame and the wait
// then lasts until the next one, so three frames give two ticks.
struct Ticker : engine::Component {
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    engine::Routine Tick() {
        while (true) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

// Only stores the builders; the objects appear when a load runs them. Each scene makes one object
// with a name of its own, so a lookup by name tells which scene is in place.
void RegisterTwoScenes() {
    engine::SceneManager::Register("Gameplay", [](engine::Scene&) { engine::GameObject::Create("player"); });
    engine::SceneManager::Register("Hub", [](engine::Scene&) { engine::GameObject::Create("shop"); });
}

TEST_F(Scenes, NamesAreFoundWithoutRegardToCase) {
    RegisterTwoScenes();
    for (const char* name : {"Gameplay", "gameplay", "GAMEPLAY", "gAmEpLaY"}) {
        EXPECT_TRUE(engine::SceneManager::Exists(name)) << name;
    }
    // The longer name shows that the whole name is compared and not just its beginning.
    EXPECT_FALSE(engine::SceneManager::Exists("Gameplay2"));
    ASSERT_TRUE(app.LoadSceneNow("gameplay"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Gameplay") << "the registered spelling stays";
}

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndReplacesTheScene) {
    RegisterTwoScenes();
    ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
    // A `Ref` tests false once its object is destroyed. A plain pointer could not be checked after
    // the load, as it would dangle.
    engine::Ref<engine::GameObject> player = engine::GameObject::Find("player");
    ASSERT_TRUE(player);
    struct Loader : engine::Component {
        void Update() override {
            engine::SceneManager::LoadScene("hub");
            sawPlayerAfterRequest = engine::GameObject::Find("player") != nullptr;
        }
        bool sawPlayerAfterRequest = false;
    };
    auto& loader = MakeWith<Loader>("loader");
    Step();
    EXPECT_FALSE(player);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Hub");
    EXPECT_NE(engine::GameObject::Find("shop"), nullptr);
    (void)loader; // gone with the scene it was made in
}

TEST_F(Scenes, UnknownSceneLogsAndChangesNothing) {
    RegisterTwoScenes();
    ASSERT_TRUE(app.LoadSceneNow("Hub"));
    engine::SceneManager::LoadScene("Nowhere");
    const auto operation = engine::SceneManager::LoadSceneAsync("Nowhere");
    // The operation for an unknown scene is finished from the start, so code that polls it is not
    // left waiting for a load that will not come.
    EXPECT_TRUE(operation->isDone());
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Hub");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
    EXPECT_FALSE(app.LoadSceneNow("Nowhere"));
}

TEST_F(Scenes, AsyncLoadCompletesOnALaterFrameAndCanBeAwaited) {
    RegisterTwoScenes();
    ASSERT_TRUE(app.LoadSceneNow("Hub"));
    struct Waiter : engine::Component {
        // Shared ownership keeps the operation alive for as long as the routine awaits it by
        // reference.
        std::shared_ptr<engine::AsyncOperation> operation;
        int doneAt = 0;
        void Start() override {
            // Must come before `StartRoutine`, because `Wait` dereferences the operation during
            // that call.
            operation = engine::SceneManager::LoadSceneAsync("Gameplay");
            StartRoutine(Wait());
        }
        engine::Routine Wait() {
            co_await *operation;
            doneAt = engine::Time::frameCount();
        }
    };
    auto& keeper = Make("keeper");
    // Loading "Gameplay" destroys the objects of "Hub". Without this the waiter and its routine
    // would go with them, and `doneAt` could not be recorded or read.
    engine::SceneManager::DontDestroyOnLoad(keeper);
    auto& waiter = keeper.AddComponent<Waiter>();
    Step(); // frame 1: asked for, and prepared at its end
    ASSERT_TRUE(waiter.operation);
    EXPECT_FALSE(waiter.operation->isDone());
    EXPECT_GT(waiter.operation->progress(), 0);
    EXPECT_LT(waiter.operation->progress(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Hub");
    Step(); // frame 2: in place at its end
    EXPECT_TRUE(waiter.operation->isDone());
    EXPECT_EQ(waiter.operation->progress(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Gameplay");
    // The scene came into place at the end of frame 2, after that frame's routines had run, so the
    // awaiting routine resumes in frame 3.
    Step();
    EXPECT_EQ(waiter.doneAt, 3) << "the awaiting routine sees it at the next routine step";
}

TEST_F(Scenes, AReplacedAsyncLoadNeverReadsDoneButEndsItsWaitWithTheLoadThatReplacedIt) {
    RegisterTwoScenes();
    ASSERT_TRUE(app.LoadSceneNow("Hub"));
    // Both requests are made before any frame runs, so the second takes the place of the first.
    // Afterwards `keepWaiting` is false for both, but `isDone` is true only for the second: code
    // that awaited the first must ask `isDone` or `replaced` to learn whether its own scene was
    // loaded.
    const auto first = engine::SceneManager::LoadSceneAsync("Gameplay");
    const auto second = engine::SceneManager::LoadSceneAsync("Hub");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "replaced"));
    EXPECT_TRUE(first->keepWaiting()) << "a waiter goes on until the replacing load is in place";
    Step(3);
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(first->isDone()) << "its scene never loaded";
    EXPECT_TRUE(first->replaced());
    EXPECT_FALSE(first->keepWaiting());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Hub");
}

TEST_F(Scenes, PersistentObjectsSurviveLoadsWithTheirChildrenAndRoutines) {
    RegisterTwoScenes();
    ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
    auto& manager = Make("manager");
    auto& child = Make("child", &manager.transform());
    auto& ticker = child.AddComponent<Ticker>();
    // Moves the whole hierarchy, which is why the child also reports the persistent scene.
    // "ordinary" is made separately and stays in the active scene, so it is destroyed by the load.
    engine::SceneManager::DontDestroyOnLoad(manager);
    EXPECT_EQ(child.scene().name(), "DontDestroyOnLoad");
    engine::Ref<engine::GameObject> ordinary = Make("ordinary");
    Step(3);
    const int before = ticker.ticks;
    EXPECT_EQ(before, 2);

    engine::SceneManager::LoadScene("Hub");
    // The load at the end of this frame costs the routine no tick: the count goes from 2 to 3 here
    // and to 5 after the next two frames.
    Step();
    EXPECT_FALSE(ordinary);
    ASSERT_NE(engine::GameObject::Find("manager"), nullptr);
    EXPECT_EQ(ticker.ticks, before + 1);
    Step(2);
    EXPECT_EQ(ticker.ticks, before + 3) << "its routine runs on across the load";
    // The one root is "shop". The surviving manager belongs to the persistent scene and is not
    // counted in the active one.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootObjects().size(), 1u);
}

TEST_F(Scenes, DontDestroyOnLoadOfAChildKeepsItsRootAndWarns) {
    auto& root = Make("root");
    auto& child = Make("child", &root.transform());
    // The child cannot be moved on its own without leaving its parent, so the call acts on the
    // root of the hierarchy and logs a warning.
    engine::SceneManager::DontDestroyOnLoad(child);
    EXPECT_EQ(root.scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a root object"));
}

TEST_F(Scenes, SceneLoadedIsRaisedAfterTheNewScenesHooks) {
    engine::SceneManager::Register("Menu", [&](engine::Scene&) {
        engine::GameObject::Create("m").AddComponent<support::HookRecorder>(journal, "m");
    });
    // Added before the load, so the journal shows the callback's place in the sequence: the
    // scene's objects have had `Awake` and `OnEnable` by the time it is raised.
    engine::SceneManager::SceneLoaded().AddCallback(
        this, [&](engine::Scene& scene) { journal.push_back("loaded:" + scene.name()); });
    ASSERT_TRUE(app.LoadSceneNow("menu"));
    EXPECT_EQ(journal, (support::Journal{"m.Awake", "m.OnEnable", "loaded:Menu"}));
}

TEST_F(Scenes, ALoadRequestedDuringALoadWaitsForTheNextFrame) {
    engine::SceneManager::Register("Skip", [](engine::Scene&) {
        struct Skipper : engine::Component {
            // Runs while "Skip" is still being put in place. The new request is held over, so the
            // first step ends with "Skip" active and the second with "Target".
            void Awake() override { engine::SceneManager::LoadScene("Target"); }
        };
        engine::GameObject::Create("skipper").AddComponent<Skipper>();
    });
    engine::SceneManager::Register("Target", [](engine::Scene&) { engine::GameObject::Create("target"); });
    engine::SceneManager::LoadScene("Skip");
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Skip");
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Target");
}

} // namespace
