#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/QAppEventListener.h"
#include "game/framework/QPauseListener.h"
#include "game/player/QPlayer.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"
#include "game/services/AdProvider.h"
#include "game/ui/QPauseOverlay.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::QPauseOverlay;

// A run with both listeners, a player and a closed pause screen.
class PauseListenersTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        progression_test::ResetProfileState();
        Reset();
        LoadScene("Gameplay", [this](engine::Scene&) {
            engine::GameObject& listeners = Make("Listeners");
            listeners.AddComponent<game::QAppEventListener>();
            listeners.AddComponent<game::QPauseListener>();
            player = &MakeWith<game::QPlayer>("Player");
            pause = &MakeWith<QPauseOverlay>("Pause Screen");
        });
        Step(); // awake, so it is the pause screen, and closed by its own start
        ASSERT_FALSE(pause->gameObject().activeSelf());
    }
    void TearDown() override {
        Reset();
        FrameworkTest::TearDown();
    }
    static void Reset() {
        QPauseOverlay::IsPaused = false;
        game::AdProvider::isPlaying = false;
        game::QPortalManager::InTransition = false;
    }
    void Background() {
        app.NotifyApplicationPause(true);
        Step();
    }
    void BackKey() {
        engine::Input::PressBackKey();
        Step();
    }

public:
    game::QPlayer* player = nullptr;
    QPauseOverlay* pause = nullptr;
};

TEST_F(PauseListenersTest, GoingToTheBackgroundOpensThePauseScreenAndComingBackLeavesItOpen) {
    Background();
    EXPECT_TRUE(QPauseOverlay::IsPaused);
    app.NotifyApplicationPause(false);
    Step();
    EXPECT_TRUE(QPauseOverlay::IsPaused);
}

TEST_F(PauseListenersTest, GoingToTheBackgroundChangesNothingWhenThePauseWouldNotFit) {
    const std::vector<std::pair<const char*, std::function<void(PauseListenersTest&)>>> cases = {
        {"a rewarded video plays", [](PauseListenersTest&) { game::AdProvider::isPlaying = true; }},
        {"the engine's time is stopped", [](PauseListenersTest&) { engine::Time::SetTimeScale(0); }},
        {"a portal transition runs", [](PauseListenersTest&) { game::QPortalManager::InTransition = true; }},
        {"the player changes world", [](PauseListenersTest& t) { t.player->TransitioningToNewEnv = true; }},
        {"there is no player", [](PauseListenersTest& t) { engine::DestroyImmediate(t.player->gameObject()); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        SetUp();
        arrange(*this);
        Background();
        EXPECT_FALSE(QPauseOverlay::IsPaused);
        EXPECT_FALSE(pause->gameObject().activeSelf());
        engine::Time::SetTimeScale(1);
        TearDown();
    }
}

TEST_F(PauseListenersTest, GoingToTheBackgroundWithThePauseScreenOpenChangesNothing) {
    int changes = 0;
    BackKey();
    ASSERT_TRUE(QPauseOverlay::IsPaused);
    QPauseOverlay::OnPauseChange.AddCallback(&changes, [&changes](bool) { ++changes; });
    Background();
    EXPECT_EQ(changes, 0);
    QPauseOverlay::OnPauseChange.RemoveAll(&changes);
}

TEST_F(PauseListenersTest, TheBackKeyOpensThePauseScreenOnlyWhenNothingElseIsOpen) {
    int opened = 0;
    QPauseOverlay::OnPauseChange.AddCallback(&opened, [&opened](bool paused) { opened += paused ? 1 : 0; });
    BackKey();
    EXPECT_EQ(opened, 1);
    BackKey();
    BackKey();
    EXPECT_EQ(opened, 1) << "with the pause screen open two overlays are active";
    pause->gameObject().SetActive(false);
    Step();

    engine::GameObject& popup = Make("Popup");
    popup.AddComponent<game::QBaseOverlay>();
    Step();
    BackKey();
    EXPECT_EQ(opened, 1) << "an open popup takes the key itself";
    QPauseOverlay::OnPauseChange.RemoveAll(&opened);
}

} // namespace
