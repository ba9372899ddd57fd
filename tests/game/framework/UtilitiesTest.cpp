#include "game/framework/Utilities.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "game/framework/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using framework_test::FrameworkTest;

class EnvBoundsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::LayerMask::SetLayerName(8, "Bounds");
    }
    void TearDown() override {
        engine::LayerMask::ResetNames();
        FrameworkTest::TearDown();
    }
};

TEST_F(EnvBoundsTest, FourThickWallsFrameTheBoundsFromOutside) {
    engine::GameObject& edge = Make("edge");
    edge.transform().SetPosition({10, 5, 0});
    auto& area = edge.AddComponent<engine::BoxCollider2D>();
    area.SetSize({20, 10}); // spans (0, 0) to (20, 10)

    engine::GameObject& walls = game::Utilities::AddBoxOutsideBounds(area, "Bounds");
    EXPECT_EQ(walls.name(), "env bounds");
    EXPECT_EQ(walls.layer(), 8);
    EXPECT_EQ(walls.transform().parent(), &edge.transform());
    EXPECT_EQ(walls.transform().position(), (engine::Vector3{0, 0, 0}));

    const std::vector<engine::BoxCollider2D*> boxes = walls.GetComponents<engine::BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 4u);
    const std::vector<engine::Bounds> expected = {
        {{-50, 5, 0}, {100, 10, 0}},  // left
        {{70, 5, 0}, {100, 10, 0}},   // right
        {{10, 60, 0}, {20, 100, 0}},  // top
        {{10, -50, 0}, {20, 100, 0}}, // bottom
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Bounds b = boxes[i]->bounds();
        EXPECT_FLOAT_EQ(b.center.x, expected[i].center.x) << i;
        EXPECT_FLOAT_EQ(b.center.y, expected[i].center.y) << i;
        EXPECT_FLOAT_EQ(b.size.x, expected[i].size.x) << i;
        EXPECT_FLOAT_EQ(b.size.y, expected[i].size.y) << i;
    }
}

TEST_F(EnvBoundsTest, UnknownLayerFallsBackToTheDefaultLayer) {
    auto& area = Make("edge").AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(game::Utilities::AddBoxOutsideBounds(area, "Nowhere").layer(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No layer is named \"Nowhere\""));
}

TEST_F(FrameworkTest, PhysicsMaterialGoesOnlyToCollidersWithoutOne) {
    engine::GameObject& object = Make("walls");
    auto& bare = object.AddComponent<engine::BoxCollider2D>();
    auto& dressed = object.AddComponent<engine::BoxCollider2D>();
    const auto own = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{"own", 0.1f, 0});
    dressed.SetSharedMaterial(own);
    const auto slick = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{"slick", 0, 0});

    const std::vector<engine::BoxCollider2D*> colliders = {&bare, nullptr, &dressed};
    game::Utilities::SetPhysicsMaterialForBoxColliders(colliders, slick);
    EXPECT_EQ(bare.sharedMaterial(), slick);
    EXPECT_EQ(dressed.sharedMaterial(), own);
}

} // namespace
