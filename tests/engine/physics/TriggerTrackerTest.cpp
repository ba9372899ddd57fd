#include "engine/physics/TriggerTracker.h"

#include "engine/physics/LayerMask.h"

#include <gtest/gtest.h>

namespace {

using engine::ColliderPair;
using engine::TriggerNotice;
using engine::TriggerPhase;

TEST(TriggerTrackerTest, PairsEnterStayEveryStepAndExitOnce) {
    engine::TriggerTracker tracker;
    const ColliderPair ab = ColliderPair::Of(2, 1);
    const ColliderPair ac = ColliderPair::Of(1, 3);
    EXPECT_EQ(ab, (ColliderPair{1, 2}));

    EXPECT_EQ(tracker.Step({ab}), (std::vector<TriggerNotice>{{TriggerPhase::Enter, ab}}));
    EXPECT_EQ(tracker.Step({ab, ab}), (std::vector<TriggerNotice>{{TriggerPhase::Stay, ab}}));
    EXPECT_EQ(tracker.Step({ac, ab}),
              (std::vector<TriggerNotice>{{TriggerPhase::Stay, ab}, {TriggerPhase::Enter, ac}}));
    EXPECT_EQ(tracker.Step({ac}),
              (std::vector<TriggerNotice>{{TriggerPhase::Exit, ab}, {TriggerPhase::Stay, ac}}));
    EXPECT_EQ(tracker.Step({}), (std::vector<TriggerNotice>{{TriggerPhase::Exit, ac}}));
    EXPECT_TRUE(tracker.Step({}).empty());
    EXPECT_EQ(tracker.Step({ab}), (std::vector<TriggerNotice>{{TriggerPhase::Enter, ab}}))
        << "touching again";
}

TEST(TriggerTrackerTest, ARemovedColliderExitsAllItsPairsAtOnceAndNotAgain) {
    engine::TriggerTracker tracker;
    const ColliderPair ab{1, 2}, bc{2, 3}, ac{1, 3};
    tracker.Step({ab, bc, ac});
    EXPECT_EQ(tracker.Remove(2),
              (std::vector<TriggerNotice>{{TriggerPhase::Exit, ab}, {TriggerPhase::Exit, bc}}));
    EXPECT_FALSE(tracker.IsTouching(2));
    EXPECT_TRUE(tracker.IsTouching(ac));
    EXPECT_EQ(tracker.Step({ac}), (std::vector<TriggerNotice>{{TriggerPhase::Stay, ac}}));
}

TEST(LayerMaskTest, NamesNumbersAndMasks) {
    engine::LayerMask::ResetNames();
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), -1);
    engine::LayerMask::SetLayerName(8, "Ground");
    engine::LayerMask::SetLayerName(31, "Walls");
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(engine::LayerMask::LayerToName(8), "Ground");
    EXPECT_EQ(engine::LayerMask::LayerToName(40), "");
    const engine::LayerMask mask = engine::LayerMask::GetMask({"Ground", "Walls", "Nothing"});
    EXPECT_TRUE(mask.Includes(8));
    EXPECT_TRUE(mask.Includes(31));
    EXPECT_FALSE(mask.Includes(0));
    EXPECT_FALSE(mask.Includes(32));
    EXPECT_FALSE(engine::LayerMask(engine::LayerMask::kDefaultRaycastLayers).Includes(2));
    EXPECT_TRUE(engine::LayerMask(engine::LayerMask::kDefaultRaycastLayers).Includes(31));
    engine::LayerMask::ResetNames();
}

} // namespace
