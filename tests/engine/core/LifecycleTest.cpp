/*
 * Pins down the order and timing of component hooks: awake, enable, start, the per-frame updates,
 * disable and destroy. Most tests build objects whose HookRecorder writes "label.Hook" lines into
 * the shared journal, then drive frames with Step and compare the journal with an exact list.
 * Clearing the journal midway drops setup lines, so the position of each clear decides what a
 * comparison covers. Other tests cover lookups, deferred and immediate destruction, application
 * events, and how the world goes on after a hook or builder throws.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"
#include "support/Headless.h"
#include "support/Journal.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using support::HookRecorder;
using support::Journal;
using Lifecycle = support::HeadlessTest;

// Picks the lines of one hook and keeps their journal order. The dot in the suffix matters: asking
// for "Update" matches "a.Update" but not "a.LateUpdate".
std::vector<std::string> Only(const Journal& journal, const std::string& hook) {
    std::vector<std::string> picked;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
                 [&](const std::string& line) { return line.ends_with("." + hook); });
    return picked;
}

// A line that is absent gives journal.size(), which ranks after every real line. A missing
// "other.OnEnable" therefore makes the later greater-than checks fail instead of passing by
// accident.
std::size_t IndexOf(const Journal& journal, const std::string& line) {
    return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), line) - journal.begin());
}

TEST_F(Lifecycle, AwakeAndEnableRunAtAddStartWaitsForTheFrameAndPrecedesTheFirstUpdate) {
    auto& recorder = MakeWith<HookRecorder>("a", journal, "a");
    // Outside a scene load, both hooks have already run when AddComponent returns, before any
    // frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    EXPECT_TRUE(recorder.isActiveAndEnabled());
    Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    Step();
    EXPECT_EQ(Only(journal, "Start").size(), 1u);
    EXPECT_EQ(Only(journal, "Update").size(), 2u);
}

TEST_F(Lifecycle, SceneLoadRunsEveryAwakeAndEnableBeforeAnyStart) {
    struct Spawner : HookRecorder {
        using HookRecorder::HookRecorder;
        // Fields set by the builder after AddComponent are in place when Awake runs.
        int configured = 0;
        // Three outcomes stay apart: -1 means Awake never ran, 0 means it ran before the builder
        // set the field, 7 means it ran after.
        int seenInAwake = -1;
        void Awake() override {
            HookRecorder::Awake();
            seenInAwake = configured;
        }
    };
    Spawner* spawner = nullptr;
    LoadScene("Level", [&](engine::Scene&) {
        auto& root = engine::GameObject::Create("root");
        spawner = &root.AddComponent<Spawner>(journal, "root");
        spawner->configured = 7;
        auto& child = engine::GameObject::Create("child", &root.transform());
        child.AddComponent<HookRecorder>(journal, "child");
        engine::GameObject::Create("other").AddComponent<HookRecorder>(journal, "other");
        EXPECT_TRUE(journal.empty()) << "no hook runs while the scene is being built";
    });
    EXPECT_EQ(spawner->seenInAwake, 7);
    // Awake and OnEnable run as a pair for each component before the next component's Awake, so
    // root is already enabled when child wakes.
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "other.Awake",
                                "other.OnEnable"}));
    Step();
    const std::size_t lastEnable = IndexOf(journal, "other.OnEnable");
    for (const auto& start : Only(journal, "Start")) {
        EXPECT_GT(IndexOf(journal, start), lastEnable);
    }
    EXPECT_EQ(Only(journal, "Start"), (Journal{"root.Start", "child.Start", "other.Start"}));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderEvenAfterReenabling) {
    auto& a = MakeWith<HookRecorder>("a", journal, "a");
    MakeWith<HookRecorder>("b", journal, "b");
    auto& c = MakeWith<HookRecorder>("c", journal, "c");
    Step();
    // One is switched off through its component and the other through its object, and they come
    // back in the opposite order, c before a. If enabling appended to the update list, the last
    // frame would run b, c, a.
    a.SetEnabled(false);
    c.gameObject().SetActive(false);
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "Update"), (Journal{"b.Update"}));
    c.gameObject().SetActive(true);
    a.SetEnabled(true);
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "Update"), (Journal{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNeitherEnabledNorStartedUntilEnabled) {
    auto& object = Make("o");
    // The object goes inactive before the component is added, which holds back Awake and leaves
    // time to disable the component first. Activation then runs Awake alone, and enabling later
    // brings OnEnable at once and Start with the next frame.
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(journal, "r");
    recorder.SetEnabled(false);
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    Step(2);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    recorder.SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeTreeAndReactivatingEnablesIt) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    auto& hidden = Make("h", &child.transform());
    // Switched off by its own flag, so reactivating the parent must leave it off, and its recorder
    // stays silent throughout.
    hidden.SetActive(false);
    parent.AddComponent<HookRecorder>(journal, "p");
    child.AddComponent<HookRecorder>(journal, "c");
    hidden.AddComponent<HookRecorder>(journal, "h");
    journal.clear();

    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // Deactivating the parent changes only the effective state of the child. Its own flag stays
    // set, which is how reactivation knows to enable it again.
    EXPECT_TRUE(child.activeSelf());
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));
    EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameDisableThenDestroyThenFree) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    auto& p = parent.AddComponent<HookRecorder>(journal, "p");
    child.AddComponent<HookRecorder>(journal, "c");
    engine::Ref<engine::GameObject> parentRef = parent;
    engine::Ref<engine::GameObject> childRef = child;
    engine::Ref<HookRecorder> recorderRef = p;
    // Gets Start out of the way, so the frame checked below holds no Start lines.
    Step();

    struct Destroyer : engine::Component {
        engine::Ref<engine::GameObject> target;
        void Update() override {
            engine::Destroy(target);
            // Read right after the Destroy call: the reference must still be set, because the
            // request is only queued.
            stillThere = static_cast<bool>(target);
        }
        bool stillThere = false;
    };
    // Made after p and c, so its Update comes last. Both recorders still get their LateUpdate in
    // this frame, although their tree is already marked for destruction.
    auto& destroyer = MakeWith<Destroyer>("d");
    destroyer.target = parentRef;
    journal.clear();
    Step();
    EXPECT_TRUE(destroyer.stillThere) << "the object lives until the end of the frame";
    // The tree is walked twice, parent before child: first each OnDisable, then each OnDestroy. An
    // OnDestroy hook can thus count on the whole tree being disabled already.
    EXPECT_EQ(journal, (Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(recorderRef, nullptr);
    EXPECT_EQ(engine::GameObject::Find("c"), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateAndComponentRemoval) {
    auto& object = Make("o");
    auto& kept = object.AddComponent<HookRecorder>(journal, "kept");
    auto& removed = object.AddComponent<HookRecorder>(journal, "removed");
    engine::Ref<HookRecorder> removedRef = removed;
    journal.clear();

    engine::Destroy(removed);
    EXPECT_TRUE(removedRef);
    // Carries out the queued destroy without running a frame, which keeps Start and Update lines
    // out of the journal.
    app.RunPendingDestroys();
    EXPECT_EQ(journal, (Journal{"removed.OnDisable", "removed.OnDestroy"}));
    EXPECT_FALSE(removedRef);
    EXPECT_EQ(object.GetComponents<HookRecorder>(), (std::vector<HookRecorder*>{&kept}));

    engine::Ref<engine::GameObject> objectRef = object;
    journal.clear();
    // Needs no flush: the hooks have run and the object is freed when the call returns.
    engine::DestroyImmediate(object);
    EXPECT_EQ(journal, (Journal{"kept.OnDisable", "kept.OnDestroy"}));
    EXPECT_FALSE(objectRef);
}

TEST_F(Lifecycle, ATransformCannotBeRemovedAlone) {
    auto& object = Make("o");
    // The request is refused with an error and the object keeps its transform, since every object
    // relies on having one.
    engine::Destroy(object.transform());
    app.RunPendingDestroys();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A Transform can't be removed"));
    EXPECT_EQ(object.GetComponent<engine::Transform>(), &object.transform());
}

TEST_F(Lifecycle, ComponentDestroyedBeforeItsStartNeverStarts) {
    auto& recorder = MakeWith<HookRecorder>("a", journal, "a");
    engine::DestroyImmediate(recorder.gameObject());
    Step();
    // The Start that was waiting for the next frame is dropped with the component. OnDisable still
    // runs, because it pairs with the OnEnable that had already happened.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrameBeforeItsUpdate) {
    struct Adder : engine::Component {
        Journal* journal = nullptr;
        bool added = false;
        void Update() override {
            // Without the flag a new recorder would be added each frame, and the second frame
            // would log another pair of Awake and OnEnable.
            if (!added) {
                added = true;
                gameObject().AddComponent<HookRecorder>(*journal, "late");
            }
        }
    };
    auto& adder = MakeWith<Adder>("adder");
    adder.journal = &journal;
    Step();
    // In the frame of its creation the newcomer gets no Start, no Update and not even the
    // LateUpdate that follows.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    Step();
    EXPECT_EQ(journal,
              (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, ApplicationPauseReachesActiveEnabledComponents) {
    MakeWith<HookRecorder>("a", journal, "a");
    auto& off = MakeWith<HookRecorder>("b", journal, "b");
    off.SetEnabled(false);
    std::vector<bool> raised;
    app.Paused.AddCallback(this, [&](bool paused) { raised.push_back(paused); });
    journal.clear();
    app.NotifyApplicationPause(true);
    app.NotifyApplicationPause(false);
    // The disabled component b hears neither change, while the app's own event is raised once for
    // each notification with the flag it was given.
    EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume"}));
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(Lifecycle, ShutdownDestroysEverythingAndRaisesQuitting) {
    MakeWith<HookRecorder>("a", journal, "a");
    int quitting = 0;
    app.Quitting.AddCallback(this, [&] { ++quitting; });
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
    app.Shutdown();
    // A repeated shutdown has to do nothing: the quitting count stays at 1 and the journal holds a
    // single OnDestroy. No frame ran, so there is no Start either.
    app.Shutdown();
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

// Runs what a test gives it from its disable and destroy hooks.
struct HookActions : engine::Component {
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    void OnDisable() override {
        // A test usually sets just one of the two actions, and calling an empty std::function
        // throws std::bad_function_call.
        if (onDisable) {
            onDisable();
        }
    }
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
};

// A hook destroys an object while the engine is still walking its tree. In the first case
// DestroyImmediate(child) reaches the child's OnDestroy, which destroys the parent, and the parent
// owns the child being walked. Freeing it on the spot would pull objects from under the walk, so
// the request waits until the walk ends, yet is complete when the outer call returns.
TEST_F(Lifecycle, DestroyImmediateFromADisableOrDestroyHookWaitsForTheWalkToFinish) {
    struct Case {
        const char* name;
        bool fromDestroy; // else from OnDisable
        bool deactivate;  // the walk is a deactivation, else a destroy
        bool victimIsParent;
    };
    for (const Case& c : {Case{"parent from a child's OnDestroy", true, false, true},
                          Case{"parent from a child's OnDisable", false, false, true},
                          Case{"own object from OnDisable while deactivated", false, true, false},
                          Case{"parent from a child's OnDisable while deactivated", false, true, true}}) {
        auto& parent = Make("parent");
        auto& child = Make("child", &parent.transform());
        auto& grandchild = Make("grandchild", &child.transform());
        // Sits below both possible victims, so it shows whether the tree is destroyed once,
        // skipped, or destroyed twice when two requests overlap.
        grandchild.AddComponent<HookRecorder>(journal, "grandchild");
        auto& actions = child.AddComponent<HookActions>();
        child.AddComponent<HookRecorder>(journal, "child");
        engine::GameObject& victim = c.victimIsParent ? parent : child;
        const engine::Ref<engine::GameObject> parentRef = parent;
        const engine::Ref<engine::GameObject> childRef = child;
        auto destroyVictim = [&victim] { engine::DestroyImmediate(victim); };
        (c.fromDestroy ? actions.onDestroy : actions.onDisable) = destroyVictim;
        journal.clear();
        if (c.deactivate) {
            parent.SetActive(false);
        } else {
            engine::DestroyImmediate(child);
        }
        // The child is gone in each case: as the direct target, as the victim, or along with its
        // parent.
        EXPECT_FALSE(childRef) << c.name;
        EXPECT_EQ(static_cast<bool>(parentRef), !c.victimIsParent) << c.name;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "grandchild.OnDestroy"), 1) << c.name;
        // Only the third case spares the parent. It is removed here so that the next round starts
        // without leftovers.
        if (engine::GameObject* left = parentRef.Get()) {
            engine::DestroyImmediate(*left);
        }
    }
}

TEST_F(Lifecycle, AComponentSwitchedOffAndOnDuringUpdateGetsBothUpdateAndLateUpdate) {
    struct Toggler : engine::Component {
        engine::Component* target = nullptr;
        void Update() override {
            target->SetEnabled(false);
            target->SetEnabled(true);
        }
    };
    // Made before the target, so the toggle happens in the same update pass ahead of the target's
    // turn. Leaving and rejoining the list must neither skip the target in this frame nor call it
    // twice.
    auto& toggler = MakeWith<Toggler>("toggler");
    auto& target = MakeWith<HookRecorder>("target", journal, "target");
    toggler.target = &target;
    Step();
    journal.clear();
    Step();
    EXPECT_EQ(Only(journal, "Update").size(), 1u);
    EXPECT_EQ(Only(journal, "LateUpdate").size(), 1u);
}

TEST_F(Lifecycle, AThrowingTemplateBuilderLeavesNothingHalfBuiltAndTheWorldWorking) {
    const engine::Template broken("Broken", [&](engine::GameObject& root) {
        // Hooks wait until the builder has finished, so the throw on the next line has to discard
        // this component before its Awake.
        root.AddComponent<HookRecorder>(journal, "half");
        throw std::runtime_error("builder broke");
    });
    EXPECT_THROW(engine::Instantiate(broken), std::runtime_error);
    EXPECT_EQ(engine::GameObject::Find("Broken(Clone)"), nullptr);
    // Shows that the failed build did not leave the engine holding hooks back. If it had,
    // "after.Awake" would be missing below, and the scene load afterwards checks the same for its
    // own deferral.
    MakeWith<HookRecorder>("after", journal, "after");
    Step();
    LoadScene("Next", [&](engine::Scene&) { MakeWith<HookRecorder>("scene", journal, "scene"); });
    Step();
    for (const char* line : {"after.Awake", "after.Start", "after.Update", "scene.Awake", "scene.Update"}) {
        EXPECT_NE(std::find(journal.begin(), journal.end(), line), journal.end()) << line;
    }
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "half.Awake"), journal.end());
}

TEST_F(Lifecycle, ARefOrHandlerMadeInAConstructorIsRefusedWithAnError) {
    struct Early : engine::Component {
        engine::Ref<engine::Component> self;
        engine::Event<> event;
        void Handle() {}
        // Both lines are refused while the object is still being constructed, each with one error,
        // which makes the count of two below. The reference stays unset and the event gets no
        // handler.
        Early() {
            self = this;
            event.Add(this, &Early::Handle);
        }
    };
    auto& early = MakeWith<Early>("early");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in a constructor"));
    EXPECT_EQ(early.event.Count(), 0u);
    early.self = &early; // from Awake on it works
    EXPECT_TRUE(early.self);
}

// Makes an object that runs an endless routine; the first one made spawns another from its OnDestroy.
struct Spawner : engine::Component {
    Journal* journal = nullptr;
    bool spawnOnDestroy = false;
    static Spawner& Spawn(Journal& journal, const std::string& label) {
        // AddComponent runs the early hooks before the journal is set on the next line. That is
        // fine here because OnDestroy is the one hook that reads it.
        auto& made = engine::GameObject::Create(label).AddComponent<Spawner>();
        made.journal = &journal;
        made.StartRoutine(made.Forever());
        made.gameObject().AddComponent<HookRecorder>(journal, label);
        return made;
    }
    // Does not end by itself, so it is still suspended at its co_await when the app shuts down and
    // has to be torn down there.
    engine::Routine Forever() {
        while (true) {
            co_await engine::NextFrame{};
        }
    }
    void OnDestroy() override {
        // Set on the first object alone. The one spawned here keeps the default of false,
        // otherwise each destroy would make another object and the teardown would not end.
        if (spawnOnDestroy) {
            Spawn(*journal, "from-destroy");
        }
    }
};

TEST_F(Lifecycle, ObjectsAndRoutinesMadeAfterShutdownBeganGetTheirHooks) {
    {
        // The scope ends the second app's life before the counts are checked. "from-destroy" is
        // made while Shutdown is running and "after-shutdown" once it has returned, and both must
        // have had their OnDestroy by the closing brace.
        engine::App other;
        Spawner::Spawn(journal, "first").spawnOnDestroy = true;
        other.RunFrames(1, kFrame);
        other.Shutdown();
        Spawner::Spawn(journal, "after-shutdown");
    }
    // The inner app was the current one, so the fixture's app has to be put back before anything
    // else uses the engine.
    app.MakeCurrent();
    for (const char* label : {"first", "from-destroy", "after-shutdown"}) {
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(label) + ".OnDestroy"), 1) << label;
    }
}

// Derived lets the lookups show that asking for a base type also finds components of a derived
// type.
struct Base : engine::Component {};
struct Derived : Base {};
struct Other : engine::Component {};

TEST_F(Lifecycle, LookupsFollowHierarchyOrderAndActivity) {
    auto& root = Make("root");
    auto& first = Make("first", &root.transform());
    auto& deep = Make("deep", &first.transform());
    auto& second = Make("second", &root.transform());
    auto& inDeep = deep.AddComponent<Derived>();
    auto& inSecond = second.AddComponent<Base>();
    // Turns off the whole branch that holds the Derived component. The object deep keeps its own
    // active flag but counts as inactive through its parent, so searches see it only when passed
    // true.
    first.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Base>(), &inSecond) << "inactive branch skipped";
    // Finds the deeper component first: the search finishes the branch under first before it turns
    // to second, even though second is nearer the root.
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &inDeep) << "depth first in child order";
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true), (std::vector<Base*>{&inDeep, &inSecond}));
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), nullptr);
    EXPECT_EQ(deep.GetComponentInParent<Base>(true), &inDeep) << "self first";
    auto& onRoot = root.AddComponent<Other>();
    EXPECT_EQ(deep.GetComponentInParent<Other>(true), &onRoot);
    EXPECT_EQ(inDeep.GetComponent<engine::Transform>(), &deep.transform());

    EXPECT_EQ(engine::GameObject::FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Derived>(true), &inDeep);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Base>().size(), 1u);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Base>(true).size(), 2u);
}

TEST_F(Lifecycle, FindByNameAndTagSeeOnlyActiveObjects) {
    auto& a = Make("thing");
    a.SetTag("Enemy");
    auto& b = Make("thing");
    b.SetTag("Enemy");
    Make("plain");
    // With two matches the one created first wins, and once it is inactive the search moves on to
    // the next.
    EXPECT_EQ(engine::GameObject::Find("thing"), &a);
    a.SetActive(false);
    EXPECT_EQ(engine::GameObject::Find("thing"), &b);
    EXPECT_EQ(engine::GameObject::FindWithTag("Enemy"), &b);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("missing"), nullptr);
    EXPECT_TRUE(b.CompareTag("Enemy"));
    EXPECT_EQ(Make("fresh").tag(), "Untagged");
}

TEST_F(Lifecycle, ReplacingTheTransformKeepsPlaceAndHierarchy) {
    struct WideTransform : engine::Transform {
        float width = 3;
    };
    auto& parent = Make("p");
    auto& object = Make("o", &parent.transform());
    auto& child = Make("c", &object.transform());
    object.transform().SetLocalPosition({5, 6, 0});
    // Adding a component derived from Transform replaces the existing transform instead of adding
    // a second one. Local position, parent, sibling place and children all move over, so a
    // reference to the old transform must not be used after this line.
    auto& wide = object.AddComponent<WideTransform>();
    EXPECT_EQ(&object.transform(), &wide);
    EXPECT_EQ(wide.localPosition(), (engine::Vector3{5, 6, 0}));
    EXPECT_EQ(wide.parent(), &parent.transform());
    EXPECT_EQ(parent.transform().GetChild(0), &wide);
    EXPECT_EQ(child.transform().parent(), &wide);
    EXPECT_EQ(object.GetComponents<engine::Transform>().size(), 1u);
}

TEST_F(Lifecycle, PerFrameHooksThatATypeLacksAreNotCalledAgain) {
    struct Counter : engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Silent : engine::Component {};
    auto& counter = MakeWith<Counter>("c");
    for (int i = 0; i < 50; ++i) {
        MakeWith<Silent>("s");
    }
    Step(3);
    EXPECT_EQ(counter.updates, 3);
    // Of the 51 components made, one is left in the update list after three frames. Types that
    // don't override Update drop out and cost nothing per frame.
    EXPECT_EQ(engine::detail::EngineOf(app).world.updateCount(), 1u);
}

} // namespace

namespace {

TEST_F(Lifecycle, AFailingHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : engine::Component {
        void Start() override { throw std::runtime_error("start broke"); }
        void Update() override { throw std::runtime_error("update broke"); }
    };
    struct Healthy : engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    // Made before the healthy component, and the throwing step hook is added before the counting
    // one, so each failure comes first in its pass. Two frames must still give two updates and two
    // hook calls.
    MakeWith<Faulty>("faulty");
    auto& healthy = MakeWith<Healthy>("healthy");
    int hooks = 0;
    app.AddStepHook(engine::FrameStep::Animate, [] { throw std::runtime_error("hook broke"); });
    app.AddStepHook(engine::FrameStep::Animate, [&] { ++hooks; });
    Step(2);
    EXPECT_EQ(healthy.updates, 2);
    EXPECT_EQ(hooks, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Exception in Start of 'faulty': start broke"));
    // Update is still called after the same component's Start has thrown, so a failed Start does
    // not switch the component off.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Exception in Update of 'faulty': update broke"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "hook broke"));
}

} // namespace
