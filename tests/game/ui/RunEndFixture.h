#pragma once

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/content/InterfaceContent.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QRoutine.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QResultsOverlay.h"
#include "game/ui/QSpinnerOverlay.h"
#include "tests/game/ui/ScreenFixture.h"

#include <memory>

namespace ui_test {

// The run's end as the gameplay scene lays it out: the popup, the wheel and the results over a routine runner.
class RunEndTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::content::RegisterPrefabs();
        game::content::RegisterInterfaceContent();
        BuildRunEndScene();
    }

    void BuildRunEndScene() {
        BuildScene("RunEnd", [this](engine::Scene&) {
            engine::GameObject::Create("Managers").AddComponent<game::QRoutine>();
            auto& manager = game::content::MakeOverlayManager();
            manager.overlays.push_back(&game::content::MakeConfirmPopup());
            manager.overlays.push_back(&game::content::MakePrizeWheel());
            manager.overlays.push_back(&game::content::MakeResultsScreen());
            AddToScene();
        });
        ASSERT_TRUE(game::QSpinnerOverlay::instance);
        ASSERT_TRUE(game::QResultsOverlay::instance);
    }

    // What a test needs beside the screens, made with every load of the scene.
    virtual void AddToScene() {}

    static game::QSpinnerOverlay& Wheel() { return *game::QSpinnerOverlay::instance; }
    static game::QResultsOverlay& Results() { return *game::QResultsOverlay::instance; }
    static bool WheelShowing() { return Wheel().gameObject().activeSelf(); }
    static bool ResultsShowing() { return Results().gameObject().activeSelf(); }
    static bool PopupShowing() { return game::QGenericConfirmOverlay::Instance->gameObject().activeSelf(); }

    // The spin turns by the least angle, so section 0 ends 13 degrees past the top: still the top one.
    static void ScriptLeastTurn() { engine::Random::SetSource(std::make_unique<engine::ScriptedRandomSource>(std::vector<float>{0})); }

    // Waits out the entrance, taps the centre and waits out the spin.
    void SpinAndStop() {
        StepRealSeconds(1.05f);
        ScriptLeastTurn();
        ASSERT_TRUE(Tap("Spin"));
        StepRealSeconds(2.8f);
    }
};

} // namespace ui_test
