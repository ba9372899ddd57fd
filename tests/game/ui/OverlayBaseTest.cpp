/*
 * Exercises the shared screen base through a small probe subclass: what a screen captures at
 * start-up, how its canvas is bound, and how it answers the back key, changes scene, pops in and
 * out and plays button sounds. MakeScreen assembles a screen under an inactive root and then
 * switches it on; a test moves time with Step or StepRealSeconds and reads the screen's public
 * fields. The loading flag, the next scene's name and the button clips are static, so they outlive
 * a single screen.
 */
#include "engine/render/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/ui/QBaseOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "tests/game/ui/ScreenFixture.h"

namespace ui_test {
namespace {

using game::QBaseOverlay;

// A screen that counts the back-key presses handed to it and writes its hooks to a journal.
class ProbeScreen : public QBaseOverlay {
public:
    explicit ProbeScreen(support::Journal* journal = nullptr, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}
    int escapes = 0;

    // The base hook runs first, so an entry in the journal means that the base has finished its
    // own part of the hook.
    void Awake() override {
        QBaseOverlay::Awake();
        Note("Awake");
    }
    void OnEnable() override {
        QBaseOverlay::OnEnable();
        Note("OnEnable");
    }

protected:
    // Only counts, and leaves the screen as it is, so a test can press again and see whether the
    // key still arrives.
    void onEscape() override { ++escapes; }

private:
    // Screens from MakeScreen pass no journal and stay silent. With a journal and the label "b",
    // the entry reads "b.Awake".
    void Note(const char* hook) {
        if (journal_ != nullptr) {
            journal_->push_back(label_ + "." + hook);
        }
    }
    // Not owned and may be null; a journal that is passed in must outlive the screen, because the
    // hooks write through this pointer.
    support::Journal* journal_;
    std::string label_;
};

class OverlayBaseTest : public ScreenTest {
protected:
    // A screen with a canvas, a half-dark background and a panel at scale 0.8.
    ProbeScreen& MakeScreen(bool withBg = true, bool withContainer = true) {
        engine::GameObject& root = Make("Screen");
        engine::EnsureRectTransform(root);
        // Inactive while it is assembled, so that start-up, which records the resting colour and
        // scale, finds bg and container already set when the root is switched on at the end.
        root.SetActive(false);
        root.AddComponent<engine::Canvas>();
        auto& screen = root.AddComponent<ProbeScreen>();
        // A part that is left out leaves its field unset, which is how the pop tests get a screen
        // without a background or a panel.
        if (withBg) {
            engine::GameObject& bg = Make("Background", &root.transform());
            auto& image = bg.AddComponent<engine::Image>();
            image.SetColor(engine::Color{0, 0, 0, 0.5f});
            screen.bg = &image;
        }
        if (withContainer) {
            engine::GameObject& panel = Make("Panel", &root.transform());
            auto& rect = engine::EnsureRectTransform(panel);
            rect.SetLocalScale({0.8f, 0.8f, 0.8f});
            screen.container = &rect;
        }
        root.SetActive(true);
        return screen;
    }
};

TEST_F(OverlayBaseTest, CreationTakesTheRestingLookAndArmsTheScreen) {
    auto& screen = MakeScreen();
    // Both numbers come from MakeScreen. The screen keeps them as the look that a later pop-in has
    // to return to.
    EXPECT_FLOAT_EQ(screen.bgColor.a, 0.5f);
    EXPECT_FLOAT_EQ(screen.localScale.x, 0.8f);
    EXPECT_TRUE(screen.allowedToClick);
    EXPECT_TRUE(screen.canCallEscape);
    // No "UICamera" object: the canvas draws over everything.
    EXPECT_EQ(screen.GetComponent<engine::Canvas>()->renderMode(), engine::CanvasRenderMode::ScreenSpaceOverlay);
}

TEST_F(OverlayBaseTest, ACanvasIsBoundToTheInterfaceCameraUnlessTheScreenKeepsItsOwn) {
    engine::GameObject& cameraObject = Make("UI Camera");
    // The tag carries "UICamera", while the object's name is spelled differently, so the name
    // alone would not match.
    cameraObject.SetTag("UICamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    for (const bool keepOwn : {false, true}) {
        SCOPED_TRACE(keepOwn ? "screen-space overlay" : "bound");
        engine::GameObject& root = Make("Screen");
        root.SetActive(false);
        auto& canvas = root.AddComponent<engine::Canvas>();
        // Set before the root is switched on, because the canvas is bound during start-up and the
        // checks follow with no frame between.
        root.AddComponent<ProbeScreen>().screenSpaceOverlay = keepOwn;
        root.SetActive(true);
        EXPECT_EQ(canvas.worldCamera(), keepOwn ? nullptr : &camera);
        EXPECT_EQ(canvas.renderMode(), keepOwn ? engine::CanvasRenderMode::ScreenSpaceOverlay
                                               : engine::CanvasRenderMode::ScreenSpaceCamera);
    }
}

TEST_F(OverlayBaseTest, TheBackKeyReachesAScreenOncePerArming) {
    auto& screen = MakeScreen();
    Step();
    PressBack();
    // The first press uses up the arming, so this one is not counted. Switching the object off and
    // on arms it again, and the count goes 1, 1, 2.
    PressBack();
    EXPECT_EQ(screen.escapes, 1);
    screen.gameObject().SetActive(false);
    screen.gameObject().SetActive(true);
    PressBack();
    EXPECT_EQ(screen.escapes, 2);
}

TEST_F(OverlayBaseTest, GoingToTheHubTwiceStartsOneSwitch) {
    game::content::RegisterPrefabs();
    auto& screen = MakeScreen();
    screen.GoToHub();
    EXPECT_FALSE(screen.allowedToClick);
    EXPECT_TRUE(game::QEmptySceneGarbageCollector::loading);
    EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, "Hub");
    // The second press finds the guard cleared and asks for nothing, not even another scene.
    game::QEmptySceneGarbageCollector::loading = false;
    // With the flag reset by hand just above, a second switch would show twice: loading would be
    // true again and nextScene would read "Title".
    screen.GoToTitle();
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
    EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, "Hub");
    // Never armed again: the scene is about to be left.
    StepRealSeconds(0.2f);
    EXPECT_FALSE(screen.allowedToClick);
}

TEST_F(OverlayBaseTest, EachSceneChangeNamesItsSceneAndRunsTheFadedOutActionWhenBlack) {
    game::content::RegisterPrefabs();
    struct Case {
        // A member pointer lets one loop body drive all four navigation methods under the same
        // set-up.
        void (QBaseOverlay::*go)();
        const char* scene;
    };
    for (const Case& c : {Case{&QBaseOverlay::GoToTitle, "Title"}, Case{&QBaseOverlay::GoToGameplay, "Gameplay"},
                          Case{&QBaseOverlay::GoToHub, "Hub"}, Case{&QBaseOverlay::GoToCredits, "Credits"}}) {
        SCOPED_TRACE(c.scene);
        // Static, so the value left by the previous round would otherwise carry over into this
        // one.
        game::QEmptySceneGarbageCollector::loading = false;
        auto& screen = MakeScreen();
        (screen.*c.go)();
        EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, c.scene);
        // Ends this round's fade before the next round starts a switch of its own.
        game::QScreenFade::StopAllFades();
    }
    game::QEmptySceneGarbageCollector::loading = false;
    auto& screen = MakeScreen();
    bool black = false;
    // The action belongs to the black moment, not to the call: it has not run after 0.4 s and has
    // run by 0.55 s. It writes to a local by reference, so it must run before the test returns.
    screen.goToScene("Hub", false, [&] { black = true; });
    StepRealSeconds(0.4f);
    EXPECT_FALSE(black);
    StepRealSeconds(0.15f);
    EXPECT_TRUE(black);
}

struct PopCase {
    const char* name;
    bool withBg;
    bool withContainer;
};

class OverlayPopTest : public OverlayBaseTest, public testing::WithParamInterface<PopCase> {};

// Screens pop while the engine's own time stands still, and a missing half never holds up the caller.
TEST_P(OverlayPopTest, PopInAndOutEndOnRealTimeAtEngineTimeScaleZero) {
    const PopCase& c = GetParam();
    auto& screen = MakeScreen(c.withBg, c.withContainer);
    // A pop driven by engine time would now never reach OnComplete, and the checks on inDone and
    // on the closed screen would fail.
    engine::Time::SetTimeScale(0);
    bool inDone = false;
    screen.animateInScale().OnComplete([&] { inDone = true; });
    // The background is cleared by the call itself, before any time passes, so it does not show at
    // full strength before fading in.
    if (c.withBg) {
        EXPECT_FLOAT_EQ(screen.bg->color().a, 0.0f);
    }
    StepRealSeconds(0.18f);
    EXPECT_FALSE(inDone);
    // The pop-in completes between 0.18 s and 0.22 s, with or without the two parts.
    StepRealSeconds(0.04f);
    EXPECT_TRUE(inDone);
    if (c.withContainer) {
        EXPECT_FLOAT_EQ(screen.container->localScale().x, 0.8f);
    }
    if (c.withBg) {
        EXPECT_FLOAT_EQ(screen.bg->color().a, 0.5f);
    }

    // Closing is the caller's work, done from OnComplete. A bare screen with nothing to animate
    // must still complete, or it would stay open; here that happens between 0.28 s and 0.32 s.
    screen.animateOutScale().OnComplete([&screen] { screen.gameObject().SetActive(false); });
    StepRealSeconds(0.28f);
    EXPECT_TRUE(screen.gameObject().activeSelf());
    StepRealSeconds(0.04f);
    EXPECT_FALSE(screen.gameObject().activeSelf());
    if (c.withContainer) {
        EXPECT_FLOAT_EQ(screen.container->localScale().x, 0.0f);
    }
    if (c.withBg) {
        EXPECT_FLOAT_EQ(screen.bg->color().a, 0.0f);
    }
}

// The four cases cover each combination of the two parts. GoogleTest builds test names from the
// name field, so the names must be unique and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, OverlayPopTest,
                         testing::Values(PopCase{"Whole", true, true}, PopCase{"NoBackground", false, true},
                                         PopCase{"NoPanel", true, false}, PopCase{"Bare", false, false}),
                         [](const testing::TestParamInfo<PopCase>& info) { return std::string(info.param.name); });

TEST_F(OverlayBaseTest, ButtonSoundsPlayAtHalfVolumeAndAnUnusedSoundIsRefused) {
    // A screen has to start up first, since that is what loads the static button clips.
    MakeScreen();
    game::QBaseUI::PlayUISfx(game::KXUISfx::ButtonForward);
    game::QBaseUI::PlayUISfx(game::KXUISfx::ButtonBackward);
    game::QBaseUI::PlayUISfx(game::KXUISfx::None);
    Step();
    EXPECT_EQ(Starts("button_forward"), 1);
    EXPECT_EQ(Starts("button_backward"), 1);
    EXPECT_FLOAT_EQ(LastVolume("button_forward"), 0.5f);
    for (const auto bad : {game::KXUISfx::ButtonBigSound, static_cast<game::KXUISfx>(7)}) {
        // Cleared in each round, so the error from the first bad value cannot satisfy the check
        // for the second.
        log.sink().Clear();
        game::QBaseUI::PlayUISfx(bad);
        Step();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range"));
    }
    // None and both refused values start nothing, which leaves the forward and backward sounds.
    EXPECT_EQ(device().starts().size(), 2u);
}

TEST_F(OverlayBaseTest, ButtonClipsAreLoadedOnceAndKeptAcrossScenes) {
    MakeScreen();
    // Kept for comparison after the scene change: an equal reference means that the clip was not
    // replaced.
    const engine::AudioClipRef first = game::QBaseUI::buttonFwd;
    ASSERT_TRUE(first);
    // Gone from the resources: a later screen in another scene keeps the loaded clip and looks for nothing.
    engine::Resources::Remove("Audio/button_forward");
    LoadScene("Next", [](engine::Scene&) {});
    log.sink().Clear();
    MakeScreen();
    EXPECT_EQ(game::QBaseUI::buttonFwd, first);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "button_forward"));
}

TEST_F(OverlayBaseTest, TheOverlayManagerWakesItsScreensInListOrder) {
    LoadScene("Screens", [this](engine::Scene&) {
        auto& manager = Make("Overlay Manager").AddComponent<game::QOverlayManager>();
        // The labels are out of alphabetical order, so a wake-up sorted by name would fail the
        // final check.
        for (const char* label : {"b", "a", "c"}) {
            engine::GameObject& object = Make(label);
            auto& screen = object.AddComponent<ProbeScreen>(&journal, label);
            // Switched off while the scene is still loading, so no hook has run when the journal
            // is checked. The manager then activates the screens in the next frame and finishes
            // both hooks of one before it turns to the next.
            object.SetActive(false);
            manager.overlays.push_back(&screen);
        }
    });
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (support::Journal{"b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"}));
}

} // namespace
} // namespace ui_test
