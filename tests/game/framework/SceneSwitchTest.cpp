#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/PlayerManager.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;
using game::QEmptySceneGarbageCollector;
using game::QScreenFade;

class SceneSwitchTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        QEmptySceneGarbageCollector::loading = false;
        QEmptySceneGarbageCollector::nextScene.clear();
        game::content::RegisterPrefabs();
        engine::SceneManager::Register(QEmptySceneGarbageCollector::empty_clean_up, game::content::BuildCleanUpScene);
        for (const char* name : {"Title", "Hub", "Gameplay", "Credits"}) {
            engine::SceneManager::Register(name, [](engine::Scene&) {});
        }
        ASSERT_TRUE(app.LoadSceneNow("Title"));
    }
    void TearDown() override {
        PlayerManager::ResetEvents();
        FrameworkTest::TearDown();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    // Steps until the scene is active, up to a limit; the frames it took, or -1.
    int StepUntil(const std::string& scene, int limit = 240) {
        for (int frame = 0; frame < limit; ++frame) {
            if (Scene() == scene) {
                return frame;
            }
            Step();
        }
        return Scene() == scene ? limit : -1;
    }
};

TEST_F(SceneSwitchTest, TheFadingFormsFadeForTheirTimeAndThePlainFormNever) {
    struct Case {
        const char* name;
        std::function<void()> request;
        bool fades;
        double secondsToBlack;
    };
    const std::vector<Case> cases = {
        {"plain", [] { QEmptySceneGarbageCollector::GoToScene("Hub"); }, false, 0},
        {"fade", [] { QEmptySceneGarbageCollector::GoToScene("Hub", 0.5f, false); }, true, 0.5},
        {"fade with text", [] { QEmptySceneGarbageCollector::GoToScene("Hub", 0.5f, true); }, true, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app.LoadSceneNow("Title"));
        QScreenFade::Instance = nullptr;
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        c.request();
        EXPECT_TRUE(QEmptySceneGarbageCollector::loading);
        EXPECT_EQ(QEmptySceneGarbageCollector::nextScene, "Hub");
        EXPECT_EQ(static_cast<bool>(QScreenFade::Instance), c.fades);
        ASSERT_GE(StepUntil(QEmptySceneGarbageCollector::empty_clean_up), 0);
        EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - start, c.secondsToBlack, 2.0 / 60);
        ASSERT_GE(StepUntil("Hub"), 0);
        EXPECT_FALSE(QEmptySceneGarbageCollector::loading);
        EXPECT_TRUE(QEmptySceneGarbageCollector::nextScene.empty());
    }
}

TEST_F(SceneSwitchTest, ASecondRequestDuringASwitchIsIgnoredWithItsFadeAndCallback) {
    std::vector<std::string> calls;
    QEmptySceneGarbageCollector::GoToScene("Hub", 0.3f, false, [&] { calls.push_back("Hub"); });
    Step(5);
    const float alpha = QScreenFade::Instance->backing->color().a;
    QEmptySceneGarbageCollector::GoToScene("Credits", 0.3f, true, [&] { calls.push_back("Credits"); });
    QEmptySceneGarbageCollector::GoToScene("Gameplay");
    EXPECT_EQ(QScreenFade::Instance->backing->color().a, alpha) << "no second fade started";
    ASSERT_GE(StepUntil("Hub"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hub"}));
    Step(30);
    EXPECT_EQ(Scene(), "Hub");
}

TEST_F(SceneSwitchTest, TheFadedOutCallbackRunsOnceTheScreenIsBlackBeforeTheLoad) {
    std::string sceneAtCall;
    float alphaAtCall = -1;
    QEmptySceneGarbageCollector::GoToScene("Hub", 0.25f, false, [&] {
        sceneAtCall = Scene();
        alphaAtCall = QScreenFade::Instance->backing->color().a;
    });
    ASSERT_GE(StepUntil("Hub"), 0);
    EXPECT_EQ(sceneAtCall, "Title");
    EXPECT_NEAR(alphaAtCall, 1.0f, 0.02f);
}

TEST_F(SceneSwitchTest, ARequestWhileTheTargetLoadsInTheBackgroundStartsANewSwitch) {
    QEmptySceneGarbageCollector::GoToScene("Hub");
    ASSERT_GE(StepUntil(QEmptySceneGarbageCollector::empty_clean_up), 0);
    Step(); // the clean-up scene starts and begins loading the target
    EXPECT_FALSE(QEmptySceneGarbageCollector::loading);
    QEmptySceneGarbageCollector::GoToScene("Credits");
    EXPECT_TRUE(QEmptySceneGarbageCollector::loading);
    ASSERT_GE(StepUntil("Credits"), 0);
}

TEST_F(SceneSwitchTest, ASwitchWhoseFadeIsCutOffIsAbandonedSoTheNextOneIsAccepted) {
    const std::vector<std::pair<const char*, std::function<void()>>> cutters = {
        {"StopAllFades", [] { QScreenFade::StopAllFades(); }},
        {"a new fade", [] { QScreenFade::StartFadeToClear(0.2f, false); }},
    };
    for (const auto& [name, cut] : cutters) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(app.LoadSceneNow("Title"));
        bool calledBack = false;
        QEmptySceneGarbageCollector::GoToScene("Hub", 0.25f, true, [&] { calledBack = true; });
        Step(5);
        const std::size_t warnings = log.Count(engine::LogLevel::Warning);
        cut();
        EXPECT_FALSE(QEmptySceneGarbageCollector::loading);
        EXPECT_TRUE(QEmptySceneGarbageCollector::nextScene.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings + 1);
        // The skip's order: stop the fades, then switch; the new request is taken.
        QEmptySceneGarbageCollector::GoToScene("Credits", 0.25f, true);
        EXPECT_TRUE(QEmptySceneGarbageCollector::loading);
        ASSERT_GE(StepUntil("Credits"), 0);
        EXPECT_FALSE(calledBack);
    }
}

TEST_F(SceneSwitchTest, TheCleanUpDropsForgottenProfileHandlersAndKeepsTheSevenKeptOnes) {
    const int owner = 0;
    PlayerManager::OnCoinChange.AddCallback(&owner, [](std::int32_t) {});
    PlayerManager::OnBlockBreak.AddCallback(&owner, [] {});
    PlayerManager::OnHeightChange.AddCallback(&owner, [](std::uint32_t) {});
    const std::vector<std::pair<const char*, std::function<std::size_t()>>> kept = {
        {"OnMissionComplete", [] { return PlayerManager::OnMissionComplete.Count(); }},
        {"OnPlayerCharacterChange", [] { return PlayerManager::OnPlayerCharacterChange.Count(); }},
        {"OnPlayerUnlocked", [] { return PlayerManager::OnPlayerUnlocked.Count(); }},
        {"OnHatChange", [] { return PlayerManager::OnHatChange.Count(); }},
        {"OnHatUnlocked", [] { return PlayerManager::OnHatUnlocked.Count(); }},
        {"OnTreasureUnlocked", [] { return PlayerManager::OnTreasureUnlocked.Count(); }},
        {"OnCritterSlotUnlock", [] { return PlayerManager::OnCritterSlotUnlock.Count(); }},
    };
    PlayerManager::OnMissionComplete.AddCallback(&owner, [](const std::string&, const game::MissionParameters&) {});
    PlayerManager::OnPlayerCharacterChange.AddCallback(&owner, [](game::PlayableCharacter) {});
    PlayerManager::OnPlayerUnlocked.AddCallback(&owner, [](game::PlayableCharacter) {});
    PlayerManager::OnHatChange.AddCallback(&owner, [](game::Hat) {});
    PlayerManager::OnHatUnlocked.AddCallback(&owner, [](game::Hat) {});
    PlayerManager::OnTreasureUnlocked.AddCallback(&owner, [](game::Treasure) {});
    PlayerManager::OnCritterSlotUnlock.AddCallback(&owner, [] {});

    QEmptySceneGarbageCollector::GoToScene("Gameplay", 0.1f, false);
    ASSERT_GE(StepUntil("Gameplay"), 0);
    EXPECT_EQ(PlayerManager::OnCoinChange.Count(), 0u);
    EXPECT_EQ(PlayerManager::OnBlockBreak.Count(), 0u);
    EXPECT_EQ(PlayerManager::OnHeightChange.Count(), 0u);
    for (const auto& [name, count] : kept) {
        EXPECT_EQ(count(), 1u) << name;
    }
    EXPECT_TRUE(log.Contains("Unloading unused assets"));
    EXPECT_TRUE(log.Contains("Garbage collection"));
}

TEST_F(SceneSwitchTest, ChangeSceneLabelsItsButtonAndLoadsDirectly) {
    engine::GameObject& button = Make("Button");
    engine::Text& label = Make("Label", &button.transform()).AddComponent<engine::Text>();
    game::ChangeScene& change = button.AddComponent<game::ChangeScene>("Credits");
    Step();
    EXPECT_EQ(label.text(), "Credits");
    change.SwitchScene();
    Step();
    EXPECT_EQ(Scene(), "Credits");
    EXPECT_FALSE(QEmptySceneGarbageCollector::loading);
}

} // namespace
