#include "game/framework/DesignValues.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/world/BlockMetaData.h"
#include "game/world/Patch.h"
#include "tests/game/runtime/HazardFixture.h"

#include <limits>
#include <memory>

namespace {

using game::BlockType;
using game::QIncomingBlockManager;

// A tall map in world 2, where attacks unlock from row 50, with the tutorial done.
class AttackTest : public hazard_test::HazardTest {
protected:
    AttackTest() {
        home = game::BlockGrid(kWidth, 70);
        game::PlayerManager::World = 2;
        game::PlayerManager::Instance().HasFinishedTutorial = true;
    }
    void Floor(int y) {
        for (int x = 0; x < kWidth; ++x) {
            Solid(x, y);
        }
    }
};

struct IntervalCase {
    const char* name;
    std::uint32_t height;
    float seconds; // 0: never
};

class AttackIntervalTest : public AttackTest, public testing::WithParamInterface<IntervalCase> {};

TEST_P(AttackIntervalTest, TheFirstAttackComesAfterTheIntervalOfTheHeight) {
    const IntervalCase& c = GetParam();
    game::PlayerManager::currentMapHeight = c.height;
    Floor(55);
    Start(5, 55);
    int frames = 0;
    while (Markers().empty() && frames < 60 * 8) {
        Step();
        ++frames;
    }
    if (c.seconds == 0.0f) {
        EXPECT_TRUE(Markers().empty());
        return;
    }
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, c.seconds, 2.0f / 60.0f);
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 1);
    EXPECT_FALSE(incoming->CanAttackPlayer());
    // Aimed at the player's body: it crushes the player.
    StepSeconds(2.0f + 0.8f);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], game::DeathType::IncomingBlock);
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);
    EXPECT_TRUE(incoming->CanAttackPlayer());
}

INSTANTIATE_TEST_SUITE_P(Heights, AttackIntervalTest,
                         testing::Values(IntervalCase{"Row49", 49, 0.0f}, IntervalCase{"Row50", 50, 5.0f},
                                         IntervalCase{"Row100", 100, 3.75f},
                                         IntervalCase{"Row150", 150, 2.5f},
                                         IntervalCase{"Row300", 300, 2.5f}),
                         [](const testing::TestParamInfo<IntervalCase>& info) {
                             return std::string(info.param.name);
                         });

// Standing on a brittle block refuses the attack, restarts the timer, and that body cell is never aimed at.
TEST_F(AttackTest, ABrittleBlockUnderfootIsNeverAttackedNorItsCellLater) {
    game::PlayerManager::currentMapHeight = 150;
    Floor(55);
    Solid(5, 55, 1, BlockType::BrittleBlock);
    Start(5, 55);
    StepSeconds(2.5f);
    Step();
    EXPECT_TRUE(Markers().empty());
    EXPECT_LT(incoming->AttackPlayerTimer(), 0.05f);
    Cell(5, 55).SetType(BlockType::Block);
    StepSeconds(2.6f);
    EXPECT_TRUE(Markers().empty());
    StandOn(7, 55);
    StepSeconds(2.6f);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(Markers()[0]->X(), 7);
    EXPECT_EQ(Markers()[0]->Y(), 56);
}

// An attack whose body cell has a block above it is refused, and the timer starts over.
TEST_F(AttackTest, AnOccupiedCellAboveRefusesTheAttack) {
    game::PlayerManager::currentMapHeight = 150;
    Floor(55);
    Solid(5, 57);
    Start(5, 55);
    StepSeconds(2.5f);
    Step();
    EXPECT_TRUE(Markers().empty());
    EXPECT_TRUE(incoming->CanAttackPlayer());
    EXPECT_LT(incoming->AttackPlayerTimer(), 0.05f);
}

// The SetBlockInMotion refusals, each leaving the state as it was.
TEST_F(AttackTest, RefusedLaunchesChangeNothing) {
    Solid(3, 9);
    Cell(3, 9).SetItem(game::BlockItem::Coin);
    Solid(6, 10);
    Solid(9, 12);
    Start(20, 20);
    EXPECT_FALSE(Send(3, 10, Record(), true)); // an item below
    EXPECT_FALSE(Send(6, 10, Record(), true)); // the cell has a block
    EXPECT_FALSE(Send(9, 11, Record(), true)); // a block above
    ASSERT_TRUE(Send(12, 11, Record(), false));
    EXPECT_FALSE(Send(12, 11, Record(), false)); // already targeted
    EXPECT_EQ(Markers().size(), 1u);
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 1);
}

// A patch cell builds its bridge at once; a junction only after 0.5 s standing still, and only when it
// lies at least six rows above the last row considered.
TEST_F(AttackTest, PatchesBuildAtOnceAndJunctionsAfterAStill) {
    for (int x = 0; x <= 5; ++x) {
        Solid(x, 9);
        Solid(x, 30);
    }
    for (int x = 9; x < kWidth; ++x) {
        Solid(x, 9);
        Solid(x, 30);
    }
    Cell(5, 9).EditMeta().Patch = std::make_shared<game::Patch>(5, 9, 1.0f, game::PatchDirection::Right,
                                                                game::PatchType::Incoming, 0.0f);
    Cell(5, 30).EditMeta().Junction = true;
    Start(5, 9);
    game::ScopedSharedRandom scripted(game::SeededRandom::Scripted({0.99, 0.99, 0.99}));
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, 9});
    EXPECT_EQ(Markers().size(), 1u);
    StepSeconds(0.3f);
    EXPECT_EQ(Markers().size(), 3u);
    StepSeconds(1.2f);
    for (int x = 6; x <= 8; ++x) {
        EXPECT_TRUE(Cell(x, 9).Solid()) << x;
    }
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);

    // Moving again before 0.5 s cancels the junction's wait.
    StandOn(5, 30);
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, 30});
    StepSeconds(0.3f);
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, 30});
    StepSeconds(1.0f);
    EXPECT_TRUE(Markers().empty());
}

TEST_F(AttackTest, AJunctionBuildsAfterHalfASecondStillSixRowsUp) {
    for (const int y : {30, 33}) {
        for (int x = 0; x <= 5; ++x) {
            Solid(x, y);
        }
        for (int x = 9; x < kWidth; ++x) {
            Solid(x, y);
        }
        Cell(5, y).EditMeta().Junction = true;
    }
    Solid(20, 27);
    Start(20, 27);
    game::ScopedSharedRandom scripted(game::SeededRandom::Scripted({0.99, 0.99, 0.99}));
    // Row 27 is considered; a junction three rows above it is too near.
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{20, 27});
    StandOn(5, 30);
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, 30});
    StepSeconds(1.0f);
    EXPECT_TRUE(Markers().empty());
    StandOn(5, 33);
    player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, 33});
    StepSeconds(0.45f);
    EXPECT_TRUE(Markers().empty());
    StepSeconds(0.1f);
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(Markers()[0]->X(), 6);
    StepSeconds(1.5f);
    for (int x = 6; x <= 8; ++x) {
        EXPECT_TRUE(Cell(x, 33).Solid()) << x;
    }
}

// With three points every record is a plain one-layer block and each column's top carries a topper; no
// hazard or layer draw is taken.
TEST_F(AttackTest, AShortBridgeIsPlain) {
    Start(20, 20);
    game::ScopedSharedRandom scripted(game::SeededRandom::Scripted({0.9, 0.9, 0.9}));
    std::vector<QIncomingBlockManager::Cell> points{{5, 20}, {6, 20}, {7, 20}};
    const auto records = QIncomingBlockManager::addFluffAndHazard(world->CurrentMap().Grid, points);
    ASSERT_EQ(records.size(), 3u);
    for (const auto& record : records) {
        EXPECT_EQ(record.Type(), BlockType::Block);
        EXPECT_EQ(record.SolidLayers(), 1);
        EXPECT_TRUE(record.Top());
    }
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 3u);
    for (const auto& [x, y] : points) {
        EXPECT_FALSE(Cell(x, y).Solid());
    }
}

// From four points: one fluff block on the last point, a brittle block drawn for the first, three layers
// for the covered bridge cell, and one layer for every top.
TEST_F(AttackTest, ALongBridgeMixesInHazardsAndLayers) {
    game::PlayerManager::World = 1;
    Start(20, 20);
    game::ScopedSharedRandom scripted(
        game::SeededRandom::Scripted({0.9, 0.9, 0.9, 0.1, 0.0, 0.0, 0.0, 0.99, 0.99, 0.5, 0.99, 0.5}));
    std::vector<QIncomingBlockManager::Cell> points{{5, 20}, {6, 20}, {7, 20}, {8, 20}};
    const auto records = QIncomingBlockManager::addFluffAndHazard(world->CurrentMap().Grid, points);
    const std::vector<QIncomingBlockManager::Cell> cells{{5, 20}, {6, 20}, {7, 20}, {8, 20}, {8, 21}};
    EXPECT_EQ(points, cells);
    ASSERT_EQ(records.size(), 5u);
    const BlockType types[] = {BlockType::BrittleBlock, BlockType::Block, BlockType::Block, BlockType::Block,
                               BlockType::Block};
    const int layers[] = {1, 1, 1, 3, 1};
    const bool tops[] = {true, true, true, false, true};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Type(), types[i]) << i;
        EXPECT_EQ(records[i].SolidLayers(), layers[i]) << i;
        EXPECT_EQ(records[i].Top(), tops[i]) << i;
        EXPECT_FALSE(Cell(cells[i].first, cells[i].second).Solid()) << i;
    }
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), 12u);
}

// A coin shown on a bridge cell goes back to its pool before the cell's record is replaced.
TEST_F(AttackTest, ABridgeOverACoinTakesTheCoinAway) {
    Cell(6, 20).SetType(BlockType::Invisible);
    Cell(6, 20).SetItem(game::BlockItem::Coin);
    Start(6, 19);
    ASSERT_NE(ItemAt(6, 20), nullptr);
    const int idleCoins = view->ItemPool(game::BlockItem::Coin)->Count();
    game::ScopedSharedRandom scripted(game::SeededRandom::Scripted({0.9, 0.9, 0.9}));
    std::vector<QIncomingBlockManager::Cell> points{{5, 20}, {6, 20}, {7, 20}};
    QIncomingBlockManager::addFluffAndHazard(world->CurrentMap().Grid, points);
    EXPECT_EQ(ItemAt(6, 20), nullptr);
    EXPECT_EQ(BlockAt(6, 20), nullptr);
    EXPECT_EQ(view->ItemPool(game::BlockItem::Coin)->Count(), idleCoins + 1);
}

// No attack and no bridge starts while the player is on the way into a secret room, and the count covers a
// bridge that still has blocks to send.
TEST_F(AttackTest, NothingStartsOnTheWayIntoARoom) {
    game::PlayerManager::currentMapHeight = 150;
    Floor(55);
    Start(5, 55);
    player->TransitioningToSecret = true;
    StepSeconds(3.0f);
    EXPECT_TRUE(Markers().empty());
    player->TransitioningToSecret = false;
    StepSeconds(2.6f);
    EXPECT_EQ(Markers().size(), 1u);
}

// A mine's block landing re-allows attacks while an attack block still flies; the count keeps it.
TEST_F(AttackTest, AMineLandingKeepsTheAttackInTheCount) {
    Solid(5, 9);
    Solid(8, 9);
    Start(20, 20);
    game::BlockData mineRecord = Record();
    mineRecord.EditMeta().MineIncoming = true;
    ASSERT_TRUE(Send(5, 10, std::move(mineRecord), true));
    StepSeconds(1.0f);
    ASSERT_TRUE(Send(8, 10, Record(), true));
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 2);
    StepSeconds(1.9f);
    EXPECT_TRUE(incoming->CanAttackPlayer());
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);
}

} // namespace
