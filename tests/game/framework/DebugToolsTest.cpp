#include "engine/platform/DeviceDisplay.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/framework/DebugReset.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QDebugOverlay.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/framework/SafeAreaSimulatorCanvas.h"
#include "game/progression/Mission.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/SaveLoadManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QWorldManager.h"

#include <string>
#include <vector>

namespace {

using game::QDebugManager;
using game::QDebugOverlay;
using game::QEmptySceneGarbageCollector;

// The panel with its controls, wired as the scene wires them.
class DebugOverlayTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        progression_test::ResetProfileState();
        Reset();
        game::SaveLoadManager::ResetForTesting();
        game::SaveLoadManager::Load(); // a fresh profile with its missions
        debugManager = &MakeWith<QDebugManager>("Debug Manager");
        overlay = &MakeWith<QDebugOverlay>("Debug Overlay");
        invincible = &Make("Invincible", &overlay->transform()).AddComponent<engine::Toggle>();
        critters = &Make("Critters", &overlay->transform()).AddComponent<engine::Toggle>();
        environment = &Make("Environment", &overlay->transform()).AddComponent<engine::Dropdown>();
        environment->AddOptions({"Desert", "Forest", "Underground"});
        treasures = &Make("Treasures", &overlay->transform()).AddComponent<engine::Dropdown>();
        text = &Make("Text", &overlay->transform()).AddComponent<engine::Text>();
        overlay->invincibleToggle = invincible;
        overlay->forceEnv1CrittersToggle = critters;
        overlay->envSwitchDropdown = environment;
        overlay->treasureGiveDropdown = treasures;
        overlay->debug = text;
        critters->onValueChanged.AddListener([this](bool value) { overlay->OnForceEnv1CrittersToggle(value); });
        invincible->onValueChanged.AddListener([this](bool value) { overlay->OnInvincibleToggle(value); });
        overlay->gameObject().SetActive(false);
    }
    void TearDown() override {
        Reset();
        progression_test::ResetProfileState();
        FrameworkTest::TearDown();
    }
    static void Reset() {
        QEmptySceneGarbageCollector::loading = false;
        QEmptySceneGarbageCollector::nextScene.clear();
        QDebugManager::CrittersEverytime = false;
        QDebugManager::ForceNextEnvironment = false;
        game::EnvironmentManager::Environment = game::Environment::Forest;
    }
    void Open() {
        overlay->gameObject().SetActive(true);
        Step();
    }

    engine::ScopedMemoryStore store;
    QDebugManager* debugManager = nullptr;
    QDebugOverlay* overlay = nullptr;
    engine::Toggle* invincible = nullptr;
    engine::Toggle* critters = nullptr;
    engine::Dropdown* environment = nullptr;
    engine::Dropdown* treasures = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(DebugOverlayTest, OpeningShowsTheSwitchesWithoutActingOnThemAndAddsItsListenersOnce) {
    debugManager->PlayerInvincible = true;
    QDebugManager::CrittersEverytime = true;
    game::EnvironmentManager::Environment = game::Environment::Underground;
    for (int opening = 0; opening < 3; ++opening) {
        Open();
        overlay->Close();
        Step();
    }
    Open();
    EXPECT_TRUE(invincible->isOn());
    EXPECT_TRUE(critters->isOn());
    EXPECT_EQ(environment->value(), 2);
    EXPECT_FALSE(QEmptySceneGarbageCollector::loading) << "showing the values restarted nothing";
    EXPECT_FALSE(QDebugManager::ForceNextEnvironment);
    EXPECT_EQ(critters->onValueChanged.ListenerCount(), 2u) << "the scene's binding and one of the panel's";
    EXPECT_EQ(environment->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(treasures->options().size(), 11u);
    EXPECT_EQ(treasures->options().front().text, "TitaniumHammer");
    EXPECT_EQ(text->text(), "(debug text) Seed: " + std::to_string(game::QWorldManager::DebugSeed) + " World: " +
                                std::to_string(game::PlayerManager::World));
}

TEST_F(DebugOverlayTest, ChoosingAnEnvironmentRestartsTheRunInIt) {
    struct Case {
        int index;
        bool forces;
        game::Environment forced;
    };
    for (const Case c : {Case{0, true, game::Environment::Desert}, Case{1, true, game::Environment::Forest},
                         Case{2, true, game::Environment::Underground}, Case{7, false, {}}}) {
        SCOPED_TRACE(c.index);
        Reset();
        Open();
        overlay->OnJumpEnvDropdownChange(c.index);
        EXPECT_EQ(QDebugManager::ForceNextEnvironment, c.forces);
        if (c.forces) {
            EXPECT_EQ(QDebugManager::EnvToForce, c.forced);
        }
        EXPECT_TRUE(QEmptySceneGarbageCollector::loading) << "a restart in every case";
        EXPECT_EQ(QEmptySceneGarbageCollector::nextScene, "Gameplay");
        overlay->Close();
        Step();
    }
}

TEST_F(DebugOverlayTest, TheCrittersToggleRestartsInTheEnvironmentShown) {
    game::EnvironmentManager::Environment = game::Environment::Desert;
    Open();
    critters->SetIsOn(true);
    EXPECT_TRUE(QDebugManager::CrittersEverytime);
    EXPECT_TRUE(QDebugManager::ForceNextEnvironment);
    EXPECT_EQ(QDebugManager::EnvToForce, game::Environment::Desert);
    EXPECT_TRUE(QEmptySceneGarbageCollector::loading);
}

TEST_F(DebugOverlayTest, GrantsGoToTheProfileAndABadGoalSlotDoesNothing) {
    Open();
    invincible->SetIsOn(true);
    EXPECT_TRUE(debugManager->PlayerInvincible);
    overlay->Add100Nuts();
    EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 100u);
    treasures->SetValueWithoutNotify(8);
    overlay->UnlockTreasure();
    EXPECT_TRUE(game::PlayerManager::HasTreasure(game::Treasure::SlimeMoon));
    overlay->UnlockCritter("no such critter"); // logged, nothing else

    game::PlayerManager::PopulateCurrentGoals();
    auto& profile = game::PlayerManager::Instance();
    for (const int slot : {-1, 3}) {
        overlay->CompleteGoal(slot);
    }
    for (const auto& mission : profile.MissionList) {
        if (mission) {
            EXPECT_FALSE(mission->DEBUG_Complete);
        }
    }
    ASSERT_GE(profile.CurrentMissionIndices[1], 0);
    overlay->CompleteGoal(1);
    EXPECT_TRUE(profile.MissionList[static_cast<std::size_t>(profile.CurrentMissionIndices[1])]->DEBUG_Complete);
}

class DevelopmentMarkersTest : public framework_test::FrameworkTest {};

TEST_F(DevelopmentMarkersTest, MarkedObjectsRemoveThemselves) {
    engine::Ref<engine::GameObject> a = &Make("debug");
    a->AddComponent<game::DebugOnly>();
    engine::Ref<engine::GameObject> b = &Make("editor");
    b->AddComponent<game::EditorOnly>();
    engine::Ref<engine::GameObject> c = &Make("reset");
    c->AddComponent<game::DebugReset>();
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(DevelopmentMarkersTest, TheResetShowsTheAgreementGateAgain) {
    engine::ScopedMemoryStore store;
    engine::Store::Current().SetInt("SEEN_GDPR", 1);
    engine::SceneManager::Register("GDPR", [](engine::Scene&) {});
    game::DebugReset reset;
    reset.OnPressed();
    Step();
    EXPECT_EQ(engine::Store::Current().GetInt("SEEN_GDPR", 1), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GDPR");
}

TEST_F(DevelopmentMarkersTest, TheSafeAreaCanvasShowsTheSimulatedDeviceAndStaysTheOnlyOne) {
    engine::SafeAreaSimulation::SetDevice(engine::SimulatedDevice::NotchedPhone);
    engine::SafeAreaSimulation::SetShowNotch(true);
    engine::SafeAreaSimulation::SetShowSafeArea(false);
    engine::GameObject& root = Make("Canvas");
    root.SetActive(false);
    auto& canvas = root.AddComponent<game::SafeAreaSimulatorCanvas>();
    std::vector<engine::GameObject*> roots;
    for (const auto device : {engine::SimulatedDevice::PunchHolePhone, engine::SimulatedDevice::NotchedPhone}) {
        engine::GameObject& entry = Make("entry", &root.transform());
        game::SafeAreaSimulatorCanvas::SafeAreaVisualizers visualizer;
        visualizer.SimulatedDevice = device;
        visualizer.Root = &entry;
        visualizer.OverlayNotch = &Make("notch", &entry.transform()).AddComponent<engine::Image>();
        visualizer.OverlaySafeAreas = &Make("safe", &entry.transform()).AddComponent<engine::Image>();
        canvas.Visualizers.push_back(visualizer);
        roots.push_back(&entry);
    }
    root.SetActive(true);
    EXPECT_EQ(game::SafeAreaSimulatorCanvas::Instance, &canvas);
    EXPECT_FALSE(roots[0]->activeSelf());
    EXPECT_TRUE(roots[1]->activeSelf());
    EXPECT_TRUE(canvas.Visualizers[1].OverlayNotch->gameObject().activeSelf());
    EXPECT_FALSE(canvas.Visualizers[1].OverlaySafeAreas->gameObject().activeSelf());
    EXPECT_EQ(canvas.Visualizers[0].name, std::string(engine::ToString(engine::SimulatedDevice::PunchHolePhone)));

    LoadScene("Later", [](engine::Scene&) {
        engine::GameObject::Create("Second").AddComponent<game::SafeAreaSimulatorCanvas>();
    });
    Step();
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::SafeAreaSimulatorCanvas>().size(), 1u);
    EXPECT_EQ(game::SafeAreaSimulatorCanvas::Instance, &canvas) << "kept across the load";
    engine::SafeAreaSimulation::Reset();
    game::SafeAreaSimulatorCanvas::Instance = nullptr;
}

} // namespace
