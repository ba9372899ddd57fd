/*
 * Checks the scenery: draw order by height, a one-frame camera flicker, parallax layers and
 * wrapping tiles, drifting clouds, and the switch from one background to another. The offset and
 * wrap arithmetic is tested first as plain functions on tables of cases, then again through a
 * controller with real objects and a camera. Component tests build their objects, fill in the
 * fields, step so that the component starts, and only then move the camera or let time pass. The
 * switch tests step several frames, because an old background is replaced over more than one, and
 * they follow the static controller Instance as well as the number of controllers alive.
 */
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/feedback/QBackgroundForegroundManager.h"
#include "game/feedback/QCameraFlickerForRender.h"
#include "game/feedback/QCloudDrifter.h"
#include "game/feedback/QLevelSorter.h"
#include "game/feedback/QParallaxController.h"
#include "game/feedback/QRepositionWhenFarFromCam.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/world/EnvironmentRecords.h"
#include "tests/game/feedback/FeedbackFixture.h"

namespace feedback_test {
namespace {

using engine::Vector3;
using game::ParallaxAxisInfo;

// ---- depth sorting ----

class SortingTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        MakeCamera();
    }
    // The height is set as a world position after parenting, so nested art can be given the same y
    // as its parent.
    engine::MeshRenderer& Art(const char* name, engine::Transform& parent, float y, const char* layer, int order = 0) {
        engine::GameObject& object = Make(name, &parent);
        object.transform().SetPosition({0, y, 0});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }
};

TEST_F(SortingTest, HigherArtDrawsBehindAndChildrenKeepTheirPlaceAroundTheirParent) {
    engine::GameObject& level = Make("Level");
    auto& mid = Art("Mid", level.transform(), 960, "Foreground");
    auto& top = Art("Top", level.transform(), 19200, "Foreground");
    auto& floor = Art("Floor", level.transform(), 0, "Foreground", 7);
    auto& child = Art("Child", mid.transform(), 960, "Foreground", 2);
    auto& grandchild = Art("Grandchild", child.transform(), 960, "Foreground", 1);
    auto& other = Art("Other", level.transform(), 960, "Blocks", 3);
    auto& belowOther = Art("BelowOther", other.transform(), 960, "Foreground", 4);
    level.AddComponent<game::QLevelSorter>();
    Step();
    // Art directly under the level gets an order from its height alone, one step down per 19.2
    // units: 960 gives -50 and 19200 gives -1000. The floor's own order of 7 is replaced by 0.
    EXPECT_EQ(mid.sortingOrder(), -50);
    EXPECT_EQ(top.sortingOrder(), -1000);
    EXPECT_EQ(floor.sortingOrder(), 0);
    // Nested art adds its own order to its parent's new one: -50 + 2 = -48 for the child, then -48
    // + 1 = -47 for the grandchild.
    EXPECT_EQ(child.sortingOrder(), -48);
    EXPECT_EQ(grandchild.sortingOrder(), -47);
    // Art on another layer keeps its order, and so does everything below it: BelowOther is on the
    // sorted layer but stays at 4 because its parent is not.
    EXPECT_EQ(other.sortingOrder(), 3);
    EXPECT_EQ(belowOther.sortingOrder(), 4);
}

TEST_F(SortingTest, TheFlickerHidesTheCameraForOneFrameAndShowsItAgain) {
    engine::GameObject& cameraObject = Make("Flicker Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The flicker sits on an object of its own, so switching the camera's object off does not
    // switch off the component that has to turn it on again.
    auto& flicker = Make("Flicker").AddComponent<game::QCameraFlickerForRender>();
    flicker.cam = camera;
    Step(); // starts
    Step();
    EXPECT_FALSE(cameraObject.activeSelf());
    Step();
    EXPECT_TRUE(cameraObject.activeSelf());
}

// ---- parallax ----

TEST(ParallaxAxisTest, OffsetsFollowTheCameraAndHoldAtTheTravelLimit) {
    struct Case {
        ParallaxAxisInfo axis;
        float cameraTravel;
        float offset;
    };
    // The offset is minus the camera's travel times the factor, so 1000 × 0.5 gives -500. The
    // third value limits the offset in both directions, and -1 there means no limit: 300 × 0.5 =
    // 150 stays under a limit of 200, while 500 is cut to it. An axis whose first flag is false
    // does not move at all.
    const Case cases[] = {
        {{false, 0.5f, -1, false, 0}, 1000, 0},
        {{true, 0.5f, -1, false, 0}, 1000, -500},
        {{true, -0.5f, -1, false, 0}, 1000, 500},
        {{true, 0.5f, 200, false, 0}, 1000, -200},  // held at the limit, not snapping back
        {{true, 0.5f, 200, false, 0}, -1000, 200},
        {{true, 0.5f, 200, false, 0}, 300, -150},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::Parallax::AxisOffset(c.axis, 0, c.cameraTravel), c.offset) << c.cameraTravel;
    }
}

TEST(TileWrapTest, ATileJumpsAStripAheadOnlyInTheWayTheCameraMoved) {
    struct Case {
        float tile;
        float previous;
        float now;
        float move;
    };
    // A strip of 3 tiles 200 world units long each: 600.
    const Case cases[] = {
        {0, 0, 301, 600},    // moved right, tile over half a strip behind
        {0, 0, 299, 0},      // not far enough
        {0, 400, 301, 0},    // far enough but moving left
        {0, 0, -301, -600},  // moved left, tile over half a strip ahead
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The last argument is the strip's length. A tile moves once it is more than half of that,
        // 300, from the camera, so 301 triggers and 299 does not. It moves by the full 600, which
        // puts it at the other end of the strip.
        EXPECT_FLOAT_EQ(game::QRepositionWhenFarFromCam::WrapStep(c.tile, c.previous, c.now, 600), c.move) << c.now;
    }
}

class ParallaxTest : public FeedbackTest {};

TEST_F(ParallaxTest, LayersMoveAgainstTheCameraAndHiddenForegroundGetsNoStartOrTiles) {
    engine::Camera& camera = MakeCamera();
    engine::GameObject& background = Make("Background");
    auto& controller = background.AddComponent<game::QParallaxController>();
    engine::GameObject& still = Make("Still", &background.transform());
    engine::GameObject& sky = Make("Sky", &background.transform());
    sky.transform().SetLocalPosition({0, 100, 0});
    engine::GameObject& front = Make("Front", &background.transform());
    Make("Tile", &front.transform());
    game::ParallaxItem stillItem;
    stillItem.ObjectToParallax = still;
    game::ParallaxItem skyItem;
    skyItem.ObjectToParallax = sky;
    skyItem.VerticalAxis = {true, 0.5f, -1, false, 0};
    game::ParallaxItem frontItem;
    frontItem.ObjectToParallax = front;
    // This layer is set to wrap with tiles of 100, so its tile would normally be given the
    // wrapping component. That makes the last check below meaningful: hiding the foreground has to
    // skip that setup too.
    frontItem.VerticalAxis = {true, 0.2f, -1, true, 100};
    frontItem.IsForegroundElement = true;
    controller.parallaxObjects = {stillItem, skyItem, frontItem};
    // The argument hides the foreground layers. Init comes before the camera moves, so the whole
    // 1000 units count as travel.
    controller.Init(true);
    EXPECT_EQ(game::QParallaxController::Instance.Get(), &controller);
    camera.transform().SetPosition({0, 1000, 0});
    Step();
    EXPECT_EQ(still.transform().localPosition(), Vector3(0, 0, 0));
    // The offset is added to where the layer started: 100 - 1000 × 0.5 = -400.
    EXPECT_EQ(sky.transform().localPosition(), Vector3(0, -400, 0));
    EXPECT_FALSE(front.activeSelf());
    EXPECT_EQ(front.transform().GetChild(0)->gameObject().GetComponent<game::QRepositionWhenFarFromCam>(), nullptr);
}

TEST_F(ParallaxTest, WrappingTilesTakeTheirSizeInWorldUnitsFromTheStripScale) {
    engine::Camera& camera = MakeCamera();
    engine::GameObject& background = Make("Background");
    auto& controller = background.AddComponent<game::QParallaxController>();
    engine::GameObject& strip = Make("Strip", &background.transform());
    strip.transform().SetLocalScale({2, 2, 1});
    for (int i = 0; i < 3; ++i) {
        Make("Tile", &strip.transform()).transform().SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
    }
    game::ParallaxItem item;
    item.ObjectToParallax = strip;
    // The strip itself does not move on this axis, it only wraps. The tile size of 100 is in the
    // strip's local units, and the scale of 2 makes it 200 in the world, so three tiles span 600.
    item.HorizontalAxis = {false, 0, -1, true, 100};
    controller.parallaxObjects = {item};
    controller.Init();
    // A step with the camera still at its start, so that the next one sees a move to the right. A
    // tile wraps only in the direction the camera has moved.
    Step();
    engine::Transform* first = strip.transform().GetChild(0);
    ASSERT_NE(first->gameObject().GetComponent<game::QRepositionWhenFarFromCam>(), nullptr);
    camera.transform().SetPosition({301, 0, 0}); // the first tile is now over 300 units left of the camera
    Step();
    // The tile began at 0, and 301 is over half the strip of 600, so it jumps a whole strip ahead.
    // Had the scale been ignored, the strip would count as 300 and the tile would land at 300.
    EXPECT_FLOAT_EQ(first->position().x, 600.0f);
}

TEST_F(ParallaxTest, CloudsComeBackFromTheSideTheyDriftFromAndAStillCloudStaysPut) {
    engine::Screen::SetSize(1080, 1920);
    engine::Camera& camera = MakeCamera();
    // Half the view is 960 high, so at 1080 × 1920 it is 960 × 1080 / 1920 = 540 wide. A cloud 200
    // wide is wholly out of sight once its centre is beyond 540 + 100 = 640.
    camera.SetOrthographicSize(960);
    engine::SpriteCatalogue::Register("TestCloud", {{200, 100}});
    auto cloud = [&](const char* name, float x) -> engine::SpriteRenderer& {
        engine::GameObject& object = Make(name);
        object.transform().SetPosition({x, 0, 0});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite("TestCloud");
        return sprite;
    };
    auto& right = cloud("Right", 700);  // wholly outside the right edge at 540 + 100
    auto& left = cloud("Left", -700);
    auto& still = cloud("Still", 2000);
    auto& drifter = Make("Drifter").AddComponent<game::QCloudDrifter>();
    // Each entry holds the sprite, its speed and a width. The width is given as 0 because the
    // drifter fills it in from the sprite, as the check after the step shows.
    drifter.objectsToDrift = {{right, 50, 0}, {left, -50, 0}, {still, 0, 0}};
    Step();
    EXPECT_FLOAT_EQ(drifter.objectsToDrift[0].Width, 200.0f);
    EXPECT_NEAR(right.transform().position().x, -640.0f, 2.0f); // back just outside the left edge
    EXPECT_NEAR(left.transform().position().x, 640.0f, 2.0f);
    RunSeconds(1.0f);
    // One second at 50 units a second: -640 + 50 = -590. The tolerance of 2 allows for a frame or
    // so of extra drift.
    EXPECT_NEAR(right.transform().position().x, -590.0f, 2.0f); // drifting in
    // This cloud is far outside the view too, but with no speed there is no side for it to come
    // back from, so it must not be moved.
    EXPECT_FLOAT_EQ(still.transform().position().x, 2000.0f);
}

// ---- scenery switches ----

class ScenerySwitchTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        auto record = std::make_shared<game::BackgroundData>();
        record->BackgroundParent = std::make_shared<engine::Template>("ForestBackground", [](engine::GameObject& root) {
            root.AddComponent<game::QParallaxController>();
        });
        record->VignetteSprite = "ForestVignette";
        engine::Resources::Register(game::BackgroundData::PathFor(game::Environment::Forest), record);
    }

    // The vignette starts out inactive, so a test can tell that the manager switched it on and did
    // not merely set its sprite.
    game::QBackgroundForegroundManager& MakeManager() {
        engine::GameObject& vignette = Make("Vignette");
        auto& image = vignette.AddComponent<engine::Image>();
        vignette.SetActive(false);
        auto& manager = Make("Scenery").AddComponent<game::QBackgroundForegroundManager>();
        manager.vignetteSprite = image;
        return manager;
    }

    // The background template puts one controller on its root, so counting controllers counts the
    // backgrounds alive.
    static std::size_t Backgrounds() { return engine::GameObject::FindObjectsOfType<game::QParallaxController>().size(); }
};

TEST_F(ScenerySwitchTest, SwitchesOneAfterAnotherOrOverlappingLeaveOneBackground) {
    auto& manager = MakeManager();
    manager.SetBgFgAndVignetteForEnv();
    Step(3);
    ASSERT_EQ(Backgrounds(), 1u);
    EXPECT_EQ(manager.vignetteSprite->sprite(), "ForestVignette");
    EXPECT_TRUE(manager.vignetteSprite->gameObject().activeSelf());
    // A reference held across the next switch. It turns false once its controller is destroyed,
    // which proves that the old background was removed and not just hidden.
    engine::Ref<game::QParallaxController> controller = game::QParallaxController::Instance;
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->Initialized());

    manager.SetBgFgAndVignetteForEnv(true);
    Step(3);
    EXPECT_EQ(Backgrounds(), 1u);
    EXPECT_FALSE(controller); // the first background is gone
    // Removing the old background must not leave the static Instance empty, since the new
    // controller has taken it over.
    EXPECT_TRUE(game::QParallaxController::Instance);

    manager.SetBgFgAndVignetteForEnv();
    manager.SetBgFgAndVignetteForEnv(); // a second switch while the first waits
    Step(4);
    EXPECT_EQ(Backgrounds(), 1u);
    // One background remaining is not enough: Instance and CurrentBackground must also agree on
    // which one it is, or the overlapping switches would leave them pointing at different
    // backgrounds.
    EXPECT_EQ(game::QParallaxController::Instance.Get(), manager.CurrentBackground()->GetComponent<game::QParallaxController>());
}

TEST_F(ScenerySwitchTest, AnEnvironmentWithoutARecordBuildsNoBackground) {
    // SetUp registers a record for the Forest alone, so this lookup finds nothing. The manager
    // must log the name of the record it lacks and carry on with a null background.
    game::EnvironmentManager::Environment = game::Environment::Underground;
    auto& manager = MakeManager();
    manager.SetBgFgAndVignetteForEnv();
    Step(3);
    EXPECT_EQ(manager.CurrentBackground(), nullptr);
    EXPECT_TRUE(log.Contains("UndergroundBackgroundData"));
}

} // namespace
} // namespace feedback_test
