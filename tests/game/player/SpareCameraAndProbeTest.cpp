#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/framework/QGameManager.h"
#include "game/player/QCameraFollow.h"
#include "game/player/QGroundedState.h"
#include "game/player/QPlayer.h"
#include "game/progression/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

using game::MoveDirection;
using progression_test::ProfileTest;

constexpr float kFrame = 1.0f / 60.0f;

// A player that keeps the history it is given (its own tick is off), a lava, and the spare camera.
class SpareCameraTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        player = &engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
        player->SetEnabled(false);
        player->transform().SetPosition({960.0f, 0.0f, 0.0f});
        manager = &engine::GameObject::Create("GameManager").AddComponent<game::QGameManager>();
        engine::GameObject& rig = engine::GameObject::Create("Spare Camera");
        engine::GameObject::Create("Lens", &rig.transform()).AddComponent<engine::Camera>();
        follow = &rig.AddComponent<game::QCameraFollow>();
        app.Frame(kFrame);
        manager->LavaY = -100.0f;
    }
    void History(std::optional<MoveDirection> h0, std::optional<MoveDirection> h1) {
        player->MoveDirectionHistory = {h0, h1, std::nullopt};
    }
    float X() const { return follow->transform().position().x; }
    float Y() const { return follow->transform().position().y; }

    engine::App app;
    game::QPlayer* player = nullptr;
    game::QGameManager* manager = nullptr;
    game::QCameraFollow* follow = nullptr;
};

TEST_F(SpareCameraTest, TwoTapsTheSameWayLeadOneBlockAndNoTapsEaseBackWithTheSmallerPull) {
    EXPECT_EQ(follow->Height(), 1920.0f);
    EXPECT_EQ(X(), 960.0f) << "it starts on the player";
    History(MoveDirection::Right, MoveDirection::Right);
    app.RunFrames(400, kFrame);
    EXPECT_NEAR(X(), 960.0f + 192.0f, 1.0f);

    History(MoveDirection::Left, MoveDirection::Right);
    app.RunFrames(400, kFrame);
    EXPECT_NEAR(X(), 960.0f, 1.0f) << "a change of mind centres";

    History(MoveDirection::Left, std::nullopt);
    app.Frame(kFrame);
    EXPECT_NEAR(follow->Speed().x, -1.0f, 1e-3f) << "a lone tap leads with the full pull";
    app.RunFrames(400, kFrame);
    EXPECT_NEAR(X(), 960.0f - 192.0f, 1.0f);

    History(std::nullopt, std::nullopt);
    app.Frame(kFrame);
    EXPECT_NEAR(follow->Speed().x, 0.5f, 1e-3f) << "from rest, no tap pulls back with the smaller pull";
    EXPECT_EQ(follow->Speed().z, 0.0f);
}

TEST_F(SpareCameraTest, TheGoalNeverDropsBelowTheLavaPlusHalfTheScreen) {
    struct Case {
        float lavaY;
        float goal;
    };
    // Player row 0: (0 + 3) x 192 + lava x 70 against lava x 192 + 960.
    const Case cases[] = {{-100.0f, 3 * 192.0f - 100 * 70.0f}, {10.0f, 10 * 192.0f + 960.0f}};
    History(std::nullopt, std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lavaY);
        manager->LavaY = c.lavaY;
        app.RunFrames(600, kFrame);
        EXPECT_NEAR(Y(), std::max(c.goal, c.lavaY * 192.0f + 960.0f), 1.0f);
    }
}

class GroundProbeTest : public testing::Test {
protected:
    void SetUp() override {
        engine::LayerMask::ResetNames();
        engine::LayerMask::SetLayerName(8, "Ground");
        engine::LayerMask::SetLayerName(9, "Decor");
    }
    void TearDown() override { engine::LayerMask::ResetNames(); }

    engine::GameObject& Box(const char* name, engine::Vector2 at, engine::Vector2 size, int layer) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition({at.x, at.y, 0.0f});
        object.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return object;
    }
    // A 40 x 40 probe centred on (0, 100) that accepts the "Ground" layer.
    game::QGroundedState& Probe() {
        engine::GameObject& object = engine::GameObject::Create("Probe");
        object.SetActive(false);
        object.transform().SetPosition({0.0f, 100.0f, 0.0f});
        object.AddComponent<engine::BoxCollider2D>().SetSize({40.0f, 40.0f});
        auto& probe = object.AddComponent<game::QGroundedState>();
        probe.acceptableLayers = {engine::LayerMask(engine::LayerMask::MaskOf(8))};
        object.SetActive(true);
        return probe;
    }

    engine::App app;
};

TEST_F(GroundProbeTest, GroundCountsOnlyOnAnAcceptedLayer) {
    for (const int layer : {8, 9}) {
        SCOPED_TRACE(layer);
        engine::GameObject& floor = Box("Floor", {0.0f, 80.0f - 0.05f - 10.0f}, {200.0f, 20.0f}, layer);
        game::QGroundedState& probe = Probe();
        app.Frame(kFrame);
        EXPECT_EQ(probe.SampleIsGrounded(), layer == 8);
        EXPECT_EQ(probe.IsGround, layer == 8);
        EXPECT_EQ(probe.IsTouching(), layer == 8);
        engine::Destroy(floor);
        engine::Destroy(probe.gameObject());
        app.Frame(kFrame);
    }
}

TEST_F(GroundProbeTest, AWallsSideIsMinusTheSignOfItsNormal) {
    struct Case {
        float wallX;
        int direction;
    };
    // The probe's edges are at -20 and 20; each wall stands 0.01 away.
    const Case cases[] = {{20.0f + 0.01f + 5.0f, 1}, {-20.0f - 0.01f - 5.0f, -1}, {20.0f + 0.5f + 5.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallX);
        engine::GameObject& wall = Box("Wall", {c.wallX, 100.0f}, {10.0f, 100.0f}, 8);
        game::QGroundedState& probe = Probe();
        app.Frame(kFrame);
        EXPECT_EQ(probe.WallDirection, c.direction);
        EXPECT_EQ(probe.WallLayer, c.direction != 0 ? 8 : -1);
        EXPECT_EQ(probe.IsWall(), c.direction != 0);
        EXPECT_FALSE(probe.IsGround);
        engine::Destroy(wall);
        engine::Destroy(probe.gameObject());
        app.Frame(kFrame);
    }
}

} // namespace
