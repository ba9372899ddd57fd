/*
 * Checks the engine's shared services: random numbers, resources, templates, events and per-app
 * systems. Random draws go through a replaceable source, which the tests seed or script to make
 * results predictable. Resources are found by path and type, and templates build fresh copies
 * whose hooks run once the copy is complete. The fixture's app, log and journal supply the
 * surroundings and record the effects.
 */
#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "support/Headless.h"
#include "support/Journal.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Services = support::HeadlessTest;

TEST_F(Services, AFloatRangeNeverRoundsPastItsFarEnd) {
    // At the top value, min + (max - min) lands an ulp beyond max for these bounds.
    engine::Random::SetSource(std::make_unique<engine::ScriptedRandomSource>(std::vector<float>{1.0f, 0.0f}));
    // Each pass uses four draws from the cycling script, 1, 0, 1, 0, so the next pass starts at 1
    // again. A draw of 1 gives the second bound and 0 the first, which is why the reversed calls
    // yield low and then high.
    for (const auto& [low, high] :
         {std::pair{-5.55f, -1.1f}, std::pair{-0.7f, 0.1f}, std::pair{-3.3f, 0.7f}}) {
        EXPECT_EQ(engine::Random::Range(low, high), high) << low << ".." << high;
        EXPECT_EQ(engine::Random::Range(low, high), low) << low << ".." << high;
        EXPECT_EQ(engine::Random::Range(high, low), low) << "reversed " << low << ".." << high;
        EXPECT_EQ(engine::Random::Range(high, low), high) << "reversed " << low << ".." << high;
    }
}

TEST_F(Services, RandomValuesStayInTheirRangesAndReachBothEndsOfTheFloatRange) {
    engine::Random::InitState(1234);
    std::map<int, int> ints;
    bool sawReversed = true;
    for (int i = 0; i < 20000; ++i) {
        const float v = engine::Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = engine::Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        // Integer ranges leave out their second bound: this one gives 3, 4, 5 or 6, hence the four
        // distinct values expected below.
        const int n = engine::Random::Range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        ++ints[n];
        // With the bounds reversed, the first is still included and the second still left out, so
        // the results run from 2 to 5.
        const int reversed = engine::Random::Range(5, 1);
        // Stays true only while every draw is in range; a single stray value turns it false for
        // good.
        sawReversed = sawReversed && reversed > 1 && reversed <= 5;
    }
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_TRUE(sawReversed);
    EXPECT_EQ(engine::Random::Range(4, 4), 4);

    // The ends of [0, 1] are reachable: a scripted source shows the mapping keeps them.
    engine::Random::SetSource(std::make_unique<engine::ScriptedRandomSource>(std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(engine::Random::Range(10.0f, 20.0f), 10.0f);
    EXPECT_EQ(engine::Random::Range(10.0f, 20.0f), 20.0f);
    EXPECT_EQ(engine::Random::Range(0, 10), 0);
    EXPECT_EQ(engine::Random::Range(0, 10), 9) << "1.0 maps to the last int, never to max";
}

TEST_F(Services, RandomIsReproducibleBySeedAndScriptable) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) {
            values.push_back(engine::Random::Range(0, 1000));
        }
        return values;
    };
    engine::Random::InitState(99);
    const auto first = draw();
    engine::Random::InitState(99);
    EXPECT_EQ(draw(), first);
    // The seeds are fixed, so the two sequences compare the same way on every run and this
    // inequality cannot fail by chance.
    engine::Random::InitState(100);
    EXPECT_NE(draw(), first);

    // Floats and integers are scripted separately: `value` takes 0.25 without using up an integer.
    // The 50 lies outside 0 to 10 and becomes 9, the last value allowed, and then the script
    // starts over with 2.
    engine::Random::SetSource(
        std::make_unique<engine::ScriptedRandomSource>(std::vector<float>{0.25f}, std::vector<int>{2, 50}));
    EXPECT_EQ(engine::Random::value(), 0.25f);
    EXPECT_EQ(engine::Random::Range(0, 10), 2);
    EXPECT_EQ(engine::Random::Range(0, 10), 9) << "scripted ints are clamped into the range";
    EXPECT_EQ(engine::Random::Range(0, 10), 2) << "the script cycles";
}

// A launch's seed reaches the source in use and every app made after it; the built-in seed comes back after.
class LaunchSeed : public Services {
protected:
    // The launch seed outlives a single app. Without this reset, apps made by later tests would
    // start from whatever seed the last test left behind.
    void TearDown() override { engine::Random::SeedLaunch(engine::SeededRandomSource::DefaultSeed); }

    // Each call moves the current source on by four draws, so two results can be compared only if
    // both were taken right after seeding. The wide range makes it very unlikely that different
    // seeds agree by chance.
    static std::vector<int> FirstDraws() {
        std::vector<int> values;
        for (int i = 0; i < 4; ++i) {
            values.push_back(engine::Random::Range(0, 2147483647));
        }
        return values;
    }
};

TEST_F(LaunchSeed, AGivenSeedReplaysAndEntropySeedsDiffer) {
    EXPECT_EQ(engine::Random::SeedLaunch(77u), 77u);
    const auto given = FirstDraws();
    std::vector<int> laterApp;
    {
        // Draws are taken from the current app's source, so while `later` exists `FirstDraws`
        // reads the new app and not the fixture's.
        engine::App later;
        laterApp = FirstDraws();
    }
    EXPECT_EQ(laterApp, given) << "an app made after the launch was seeded starts from the launch's seed";
    EXPECT_EQ(engine::Random::LaunchSeed(), 77u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "The random source starts from seed 77"));

    // Returns the seed it has chosen and put to use. Keeping that number is what makes the run
    // repeatable through `SeedLaunch` below.
    const std::uint32_t first = engine::Random::SeedFromEntropy();
    const auto firstDraws = FirstDraws();
    const std::uint32_t second = engine::Random::SeedFromEntropy();
    EXPECT_NE(first, second);
    EXPECT_NE(FirstDraws(), firstDraws);
    engine::Random::SeedLaunch(first);
    EXPECT_EQ(FirstDraws(), firstDraws) << "an entropy seed replays when given back";
}

TEST(LaunchSeedText, OnlyAPlainDecimalOfThirtyTwoBitsIsASeed) {
    // 4294967295 is the largest 32-bit value, and one more is refused rather than wrapped to 0. A
    // parser in the style of `strtoul` would accept the sign, the leading space and the digits
    // before "12x", so these cases demand a stricter one.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},          {"42", 42u}, {"4294967295", 4294967295u},
        {"4294967296", {}}, {"-1", {}},  {"", {}},
        {"12x", {}},        {" 7", {}},  {"+7", {}},
    };
    for (const auto& [text, seed] : cases) {
        EXPECT_EQ(engine::Random::ParseSeed(text), seed) << '"' << text << '"';
    }
}

// A plain struct without an engine base class, used as a resource and also as a system type that
// no test creates.
struct Table {
    int rows = 0;
};

TEST_F(Services, ResourcesAreTypedAndPathsIgnoreSlashDirection) {
    engine::Resources::Register("Tables/Blocks", std::make_shared<Table>(Table{12}));
    ASSERT_TRUE(engine::Resources::Load<Table>("Tables\\Blocks"));
    EXPECT_EQ(engine::Resources::Load<Table>("Tables/Blocks")->rows, 12);
    EXPECT_FALSE(engine::Resources::Exists<std::string>("Tables/Blocks")) << "another type is another record";

    EXPECT_EQ(engine::Resources::Load<Table>("Tables/Missing"), nullptr);
    // Both spellings lead to the same normalised path, so the second miss adds no warning. The
    // failed `Exists` above logged none either, since the count stays at one.
    EXPECT_EQ(engine::Resources::Load<Table>("Tables\\Missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "a missing path is logged once";
}

TEST_F(Services, InstantiateNamesTheCopyAndAppliesTheTemplatesRootValues) {
    std::size_t before = 0;
    engine::Template tmpl("Coin", [&](engine::GameObject& root) {
        // The builder runs again for every copy, and by then the journal may hold entries from
        // earlier ones. Comparing with the size at the start works each time, where a check for an
        // empty journal would fail from the second copy on.
        before = journal.size();
        root.AddComponent<support::HookRecorder>(journal, "root");
        auto& shine = engine::GameObject::Create("Shine", &root.transform());
        shine.AddComponent<support::HookRecorder>(journal, "shine");
        EXPECT_EQ(journal.size(), before) << "hooks wait until the copy is complete";
    });
    tmpl.SetLocalScale({2, 2, 1}).SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(tmpl.localScale(), (engine::Vector3{2, 2, 1}));

    auto& parent = Make("parent");
    parent.transform().SetPosition({100, 0, 0});
    // The root values set on the template become local values under the parent. No position was
    // set, so the copy sits at the parent's 100, 0, 0.
    auto& copy = engine::Instantiate(tmpl, &parent.transform());
    EXPECT_EQ(copy.name(), "Coin(Clone)");
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_EQ(copy.transform().localScale(), (engine::Vector3{2, 2, 1}));
    EXPECT_EQ(copy.transform().localEulerAngles().z, 45);
    EXPECT_EQ(copy.transform().position(), (engine::Vector3{100, 0, 0}));
    EXPECT_EQ(journal, (support::Journal{"root.Awake", "root.OnEnable", "shine.Awake", "shine.OnEnable"}));

    // This overload passes its own position and angles, and the given 90 degrees replace the
    // template's 45.
    auto& placed = engine::Instantiate(tmpl, {5, 6, 0}, {0, 0, 90});
    EXPECT_EQ(placed.transform().position(), (engine::Vector3{5, 6, 0}));
    EXPECT_EQ(placed.transform().eulerAngles().z, 90);

    engine::Resources::Register("Prefabs/Coin", std::make_shared<engine::Template>(tmpl));
    auto loaded = engine::Resources::Load<engine::Template>("Prefabs\\Coin");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(engine::Instantiate(*loaded).name(), "Coin(Clone)");
}

TEST_F(Services, AnInactiveTemplateMakesAnInactiveCopyWhoseHooksWait) {
    engine::Template tmpl(
        "Hidden", [&](engine::GameObject& root) { root.AddComponent<support::HookRecorder>(journal, "h"); });
    // The template's inactive state reaches the copy before any hook runs. `Awake` and `OnEnable`
    // are put off until the copy is activated.
    tmpl.SetActive(false);
    auto& copy = engine::Instantiate(tmpl);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal.empty());
    copy.SetActive(true);
    EXPECT_EQ(journal, (support::Journal{"h.Awake", "h.OnEnable"}));
}

TEST_F(Services, EventsSkipHandlersOfDestroyedComponents) {
    struct Listener : engine::Component {
        int heard = 0;
        void OnSignal(int) { ++heard; }
    };
    engine::Event<int> signal;
    auto& alive = MakeWith<Listener>("alive");
    auto& doomed = MakeWith<Listener>("doomed");
    // The doomed listener is added first, so the second `Raise` has to get past its dead entry to
    // reach the living one. Its handler is not removed by hand before the component is destroyed.
    signal.Add(&doomed, &Listener::OnSignal);
    signal.Add(&alive, &Listener::OnSignal);
    signal.Raise(1);
    engine::DestroyImmediate(doomed.gameObject());
    signal.Raise(2);
    EXPECT_EQ(alive.heard, 2);
}

struct Physics {
    // `GetSystem` passes in the app that will own the system, and the stored pointer lets the test
    // check which one that was.
    explicit Physics(engine::App& owner) : app(&owner) {}
    engine::App* app;
    int steps = 0;
};

TEST_F(Services, SystemsAreMadeOncePerApp) {
    auto& physics = app.GetSystem<Physics>();
    EXPECT_EQ(physics.app, &app);
    EXPECT_EQ(&app.GetSystem<Physics>(), &physics);
    // `FindSystem` only looks and does not create, so a type that was not requested before gives
    // null.
    EXPECT_EQ(app.FindSystem<Table>(), nullptr);
    engine::App other;
    EXPECT_NE(&other.GetSystem<Physics>(), &physics);
}

} // namespace
