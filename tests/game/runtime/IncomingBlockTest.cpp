/*
 * Follows a block from its launch through the telegraph and the flight to the landing, where it is
 * stored, vanishes or crushes the player. Tests lay out the cells before Start, launch with Send
 * and then step time: the telegraph takes 2 s for a hazard and 0.25 s for a helper, and 0.8 s more
 * covers the flight. Results are read from the grid, the view and the recorded deaths. The later
 * tests make sure the flying copy, which is only a picture of the record, has no effect of its
 * own.
 */
#include "engine/core/Transform.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/runtime/QTurretBlock.h"
#include "tests/game/runtime/HazardFixture.h"

#include <cmath>
#include <optional>

namespace {

using game::BlockType;
using game::DeathType;
using hazard_test::HazardTest;

// The marker starts white and turns at every ping-pong turn: 1/3 s a colour for the first 66 % of the
// telegraph, 1/9 s after it.
TEST_F(HazardTest, AHazardMarkerBlinksSlowlyThenFast) {
    FillSolid();
    // Empties column 5 from row 11 up, because a launch is refused when the target cell or the one
    // above it holds a block.
    for (int y = 11; y < kHeight; ++y) {
        Cell(5, y).SetSolidLayers(0);
    }
    Start(8, 10);
    ASSERT_TRUE(Send(5, 11, Record(), true));
    game::QIncomingBlock* block = Markers().at(0);
    ASSERT_EQ(block->sprite->sprite(), game::QIncomingBlock::whiteSpriteName);
    std::string shown = block->sprite->sprite();
    std::vector<float> turns;
    // Stops one frame short of the 2 s telegraph, so the marker is still blinking at the last
    // look.
    for (int frame = 1; frame <= 119; ++frame) {
        Step();
        if (block->sprite->sprite() != shown) {
            shown = block->sprite->sprite();
            turns.push_back(static_cast<float>(frame) / 60.0f);
        }
    }
    // The slow pace alone would give only five turns in this time, the last at about 1.67 s, so
    // six prove that the fast pace was reached.
    ASSERT_GE(turns.size(), 6u);
    EXPECT_EQ(block->sprite->sprite(), shown);
    float previous = 0.0f;
    for (const float at : turns) {
        // The colour that spans 1.32 s changes its pace halfway.
        if (previous > 0.0f && (at <= 1.32f || previous >= 1.32f)) {
            // The pace changes at 66 % of 2 s, which is 1.32 s. Turns are seen only on whole
            // frames, and 1/9 s is about 6.7 frames, so gaps of 6 or 7 frames must both pass.
            EXPECT_NEAR(at - previous, at <= 1.32f ? 1.0f / 3.0f : 1.0f / 9.0f, 1.5f / 60.0f)
                << "turn at " << at;
        }
        previous = at;
    }
    EXPECT_NEAR(turns.front(), 1.0f / 3.0f, 2.0f / 60.0f);
}

// One launch at cell (5, 11) with the result expected of it. An empty death means that nobody may
// die.
struct LandingCase {
    const char* name;
    bool hazard;
    bool solidBelow;
    bool bodyInCell;
    // Marks the record as coming from a mine, which turns the death of a crushed player from
    // IncomingBlock into Mine.
    bool mineIncoming;
    bool stored;
    std::optional<DeathType> death;
};

class LandingTest : public HazardTest, public testing::WithParamInterface<LandingCase> {};

// A hazard vanishes over an empty cell; anyone whose body is in the cell is crushed; otherwise the record
// is stored. The block below loses its topper at the launch, whatever follows.
TEST_P(LandingTest, StoresVanishesOrCrushes) {
    const LandingCase& c = GetParam();
    // This block is there in every case. Without solidBelow, cell (5, 10) stays empty and the
    // target hangs over a gap.
    Solid(5, 9);
    if (c.solidBelow) {
        Solid(5, 10);
        Cell(5, 10).SetTop(true);
    }
    Solid(8, 9);
    // The body fills the cell above the block stood on, so standing on (5, 10) puts it in the
    // target cell (5, 11).
    Start(c.bodyInCell ? 5 : 8, c.bodyInCell ? 10 : 9);
    game::BlockData record = Record();
    record.EditMeta().MineIncoming = c.mineIncoming;
    ASSERT_TRUE(Send(5, 11, std::move(record), c.hazard));
    StepSeconds(c.hazard ? 2.0f : 0.25f);
    Step(2);
    if (c.solidBelow) {
        // Checked while the copy is still in flight, since the topper goes at the launch and not
        // at the landing.
        EXPECT_FALSE(Cell(5, 10).Top());
    }
    StepSeconds(0.8f);
    EXPECT_EQ(Cell(5, 11).Solid(), c.stored);
    // The view has to agree with the grid: a block object exists only where the record was stored.
    EXPECT_EQ(BlockAt(5, 11) != nullptr, c.stored);
    if (c.death) {
        ASSERT_EQ(deaths.size(), 1u);
        EXPECT_EQ(deaths[0], *c.death);
    } else {
        EXPECT_TRUE(deaths.empty());
    }
    // Every outcome must clean up the marker, the copy and the count, including a block that
    // vanished or crushed the player.
    EXPECT_TRUE(Markers().empty());
    EXPECT_TRUE(FlyingCopies().empty());
    EXPECT_EQ(game::QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandingTest,
    testing::Values(
        LandingCase{"HazardOnGround", true, true, false, false, true, std::nullopt},
        LandingCase{"HazardInTheAir", true, false, false, false, false, std::nullopt},
        LandingCase{"HazardOnTheBody", true, true, true, false, false, DeathType::IncomingBlock},
        LandingCase{"HazardInTheAirOnTheBody", true, false, true, false, false, DeathType::IncomingBlock},
        LandingCase{"MineBlockOnTheBody", true, true, true, true, false, DeathType::Mine},
        LandingCase{"HelperOnGround", false, true, false, false, true, std::nullopt},
        LandingCase{"HelperInTheAir", false, false, false, false, true, std::nullopt},
        LandingCase{"HelperOnTheBody", false, true, true, false, false, DeathType::IncomingBlock},
        LandingCase{"HelperInTheAirOnTheBody", false, false, true, false, false, DeathType::IncomingBlock}),
    [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// A force of 0 leaves the side to the draw: up to 0.5 is left, and 0.51 is already right. The
// forced cases script a draw for the opposite side, so a launch that followed the draw would fail.
struct SideCase {
    const char* name;
    int force;
    std::vector<double> draws;
    int expectedSide;
};

class SideTest : public HazardTest, public testing::WithParamInterface<SideCase> {};

TEST_P(SideTest, TheCopyComesFromTheForcedOrDrawnSide) {
    const SideCase& c = GetParam();
    Solid(5, 9);
    Solid(8, 9);
    Start(8, 9);
    // Installed after Start, so nothing drawn while the scene is built can use up the script.
    game::ScopedSharedRandom scripted(game::SeededRandom::Scripted(c.draws));
    ASSERT_TRUE(Send(5, 10, Record(), false, c.force));
    StepSeconds(0.25f);
    Step();
    const auto copies = FlyingCopies();
    ASSERT_EQ(copies.size(), 1u);
    const float target = game::World::WorldPosition(5, 10).x;
    // Multiplying by the side makes one check serve both directions: a copy 600 units to the left
    // gives -1 * -600 = 600. The copy has just set off, so it must still be far from its target.
    EXPECT_GT(static_cast<float>(c.expectedSide) * (copies[0]->transform().position().x - target), 500.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideTest,
    testing::Values(SideCase{"ForcedLeft", -1, {0.9}, -1}, SideCase{"ForcedRight", 1, {0.1}, 1},
                    SideCase{"DrawnLeft", 0, {0.5}, -1}, SideCase{"DrawnRight", 0, {0.51}, 1}),
    [](const testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// One frame that carries the flight past the join window still joins it, before the end.
TEST_F(HazardTest, ALongFrameNeverLosesABridgeBlock) {
    Solid(8, 9);
    Start(8, 9);
    // Nothing lies under the target, but a helper is stored in the air where a hazard would
    // vanish.
    ASSERT_TRUE(Send(5, 10, Record(), false));
    StepSeconds(0.25f);
    Step();
    Step(39); // 0.65 s of flight
    ASSERT_FALSE(Cell(5, 10).Solid());
    // This single frame carries the flight from 0.65 s to 0.77 s, and the block must be stored
    // within it.
    Step(1, 0.12f);
    EXPECT_TRUE(Cell(5, 10).Solid());
    EXPECT_NE(BlockAt(5, 10), nullptr);
    EXPECT_TRUE(Markers().empty());
}

// The copy's tweens end with it: a reused block never turns in the grid.
TEST_F(HazardTest, TheCopyGoesBackToItsPoolStill) {
    Solid(5, 9);
    Solid(8, 9);
    Start(8, 9);
    ASSERT_TRUE(Send(5, 10, Record(), false));
    StepSeconds(0.25f);
    Step();
    const engine::Ref<engine::GameObject> copy(FlyingCopies().at(0));
    StepSeconds(0.8f);
    // The reference still holds after the landing, which shows that the copy was switched off for
    // reuse and not destroyed.
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    // Woken by hand with its angle at zero, the copy would turn during the next 20 frames if a
    // tween were still running on it.
    copy->SetActive(true);
    copy->transform().SetLocalEulerAngles({0, 0, 0});
    Step(20);
    EXPECT_FLOAT_EQ(copy->transform().localEulerAngles().z, 0.0f);
    copy->SetActive(false);
}

// The flying copy of a turret is frozen and harmless; the stored cell gets a working turret of its own.
TEST_F(HazardTest, AFlyingTurretNeverFires) {
    Solid(5, 9);
    Solid(8, 9);
    Start(8, 9);
    ASSERT_TRUE(Send(5, 10, Record(BlockType::FourWayTurret), false));
    StepSeconds(0.25f);
    Step();
    auto* copy = FlyingCopies().at(0)->GetComponentInChildren<game::QTurretBlock>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Frozen());
    // The jets are checked before each step, so all 40 checks fall within the flight and the last
    // step brings the landing.
    for (int frame = 0; frame < 40; ++frame) {
        for (int jet = 0; jet < 4; ++jet) {
            EXPECT_FALSE(copy->HitBoxOn(jet));
        }
        Step();
    }
    ASSERT_NE(BlockAt(5, 10), nullptr);
    auto* stored = BlockAt(5, 10)->GetComponentInChildren<game::QTurretBlock>();
    ASSERT_NE(stored, nullptr);
    // The stored block must have a turret object of its own, because the copy's turret stays
    // frozen.
    EXPECT_NE(stored, copy);
    EXPECT_FALSE(stored->Frozen());
}

// A phase block's copy shows a record that is not in the grid yet: a fade during the flight writes nothing.
TEST_F(HazardTest, AFlyingPhaseBlockIsStoredSolid) {
    Solid(5, 9);
    Solid(8, 9);
    Start(8, 9, game::Environment::Desert);
    ASSERT_TRUE(Send(5, 10, Record(BlockType::Phase), false));
    StepSeconds(0.25f);
    Step();
    auto* copy =
        FlyingCopies().empty() ? nullptr : FlyingCopies().at(0)->GetComponentInChildren<game::QPhaseBlock>();
    // FlyingCopies goes by layer and sprite name, which a phase block's copy may not match. The
    // fallback looks for a phase block that reports itself as fake.
    if (copy == nullptr) {
        for (game::QPhaseBlock* phase : engine::GameObject::FindObjectsOfType<game::QPhaseBlock>()) {
            if (phase->IsFakeBlock()) {
                copy = phase;
            }
        }
    }
    ASSERT_NE(copy, nullptr);
    // Fades the copy in mid-flight. If that wrote to the target cell or the record, the landed
    // block would not keep its one solid layer.
    copy->Disappear();
    StepSeconds(0.8f);
    EXPECT_EQ(Cell(5, 10).Type(), BlockType::Phase);
    EXPECT_EQ(Cell(5, 10).SolidLayers(), 1);
}

} // namespace
