#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/content/CreatureContent.h"
#include "game/content/HazardContent.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/KXTime.h"
#include "game/runtime/QBrittleBlock.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/runtime/QElevatorAnimations.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/world/EnvironmentRecords.h"
#include "tests/game/runtime/WorldViewFixture.h"

#include <string>
#include <vector>

namespace {

using game::BlockItem;
using game::BlockType;
using game::PlayerManager;
using worldview_test::WorldViewTest;

// A hazard that writes what it is told into a shared journal.
template <class Base> class JournalHazard : public Base {
public:
    explicit JournalHazard(support::Journal* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnPlayerLand(game::BlockData&) override { journal_->push_back(name_ + " land"); }
    void OnPlayerLeave() override { journal_->push_back(name_ + " leave"); }

private:
    support::Journal* journal_;
    std::string name_;
};

class WorldRideTest : public WorldViewTest {
protected:
    // Runs a routine of the world on the player's object, as the player does.
    engine::RoutineHandle Run(engine::Routine routine) { return Player().StartRoutine(std::move(routine)); }
    void StepFor(float seconds, float frame = 0.01f) {
        for (float t = 0.0f; t < seconds - 0.0001f; t += frame) {
            Step(1, frame);
        }
    }
    void Column(int x, int y0, std::vector<int> solidOffsets) {
        for (const int h : solidOffsets) {
            Solid(x, y0 + h);
        }
    }
    void Elevator(int x, int y, bool paid = false) {
        Solid(x, y);
        Cell(x, y).SetItem(BlockItem::Elevator);
        Cell(x, y).EditMeta().TreasureItem = paid;
    }
};

TEST_F(WorldRideTest, AStepFromABrittleOntoAPhaseBlockTellsTheOneLeftThenTheOneReached) {
    // Hazard templates that keep a journal stand in for the forest's own.
    auto record = std::make_shared<game::EnvironmentData>(*game::EnvironmentData::Load(game::Environment::Forest));
    record->BrittleBlock = std::make_shared<engine::Template>("JournalBrittle", [this](engine::GameObject& root) {
        root.AddComponent<JournalHazard<game::QBrittleBlock>>(&journal, "brittle");
    });
    record->PhaseBlock = std::make_shared<engine::Template>("JournalPhase", [this](engine::GameObject& root) {
        root.AddComponent<JournalHazard<game::QPhaseBlock>>(&journal, "phase");
    });
    engine::Resources::Register(game::EnvironmentData::PathFor(game::Environment::Forest), record);
    Solid(5, 5, 1, BlockType::BrittleBlock);
    Solid(6, 5, 1, BlockType::Phase);
    Solid(7, 5);
    game::World& w = MakeWorld(5, 5);
    Player();
    w.MovePlayer(5, 5);
    w.MovePlayer(6, 5);
    // The arrival's snapshot decides: a cell that became a hazard after the player arrived tells no one.
    Cell(7, 5).SetType(BlockType::Mine);
    w.MovePlayer(7, 5);
    w.MovePlayer(6, 5);
    EXPECT_EQ(journal, (support::Journal{"brittle land", "brittle leave", "phase land", "phase leave", "phase land"}));
    game::content::RegisterWorldContent();
}

TEST_F(WorldRideTest, ElevatorRidesLandOnTheirFirstLegalCell) {
    struct Case {
        const char* name;
        bool paid;
        std::vector<int> solid; // rows above the elevator
        int landing;            // rows above the elevator; -1 for none
        float seconds;
    };
    const Case cases[] = {
        {"solid at +10 and +11, air above", false, {10, 11}, 11, 1.1f},
        {"first legal cell at +20 is out of range", false, {20}, -1, 0.0f},
        {"paid: the highest of +24 and +30", true, {24, 30}, 30, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (view != nullptr) {
            view->DestroyAllBlocks();
        }
        world.reset();
        home = game::BlockGrid(kWidth, kHeight);
        Elevator(5, 5, c.paid);
        Column(5, 5, c.solid);
        game::World& w = MakeWorld(5, 5);
        Player().CurrentBlock = w.GetBlock(5, 5);
        Player().transform().SetPosition(game::World::WorldPosition(5, 5));
        engine::GameObject* elevator = ItemAt(5, 5);
        ASSERT_NE(elevator, nullptr);
        const engine::Ref<engine::GameObject> elevatorRef(elevator);
        Run(w.MovePlayerInElevator());
        EXPECT_EQ(Cell(5, 5).Item(), BlockItem::None);
        if (c.landing < 0) {
            EXPECT_FALSE(Player().InElevator);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                     "Elevator at 5, 5 illegal but not substituted at WorldgenTime!"));
            EXPECT_TRUE(Cell(5, 5).Top());
            StepFor(2.5f);
            EXPECT_FALSE(elevatorRef); // destroyed, not pooled
            EXPECT_EQ(Player().Y(), 5);
            continue;
        }
        EXPECT_TRUE(Player().InElevator);
        EXPECT_FALSE(Player().CanBeHurt());
        StepFor(c.seconds - 0.05f);
        EXPECT_LT(Player().Y(), 5 + c.landing);
        StepFor(0.1f);
        EXPECT_EQ(Player().Y(), 5 + c.landing);
        EXPECT_NEAR(Player().transform().position().y, game::World::WorldPosition(5, 5 + c.landing).y, 0.01f);
        EXPECT_EQ(view->CenterY(), 5 + c.landing);
        StepFor(0.6f);
        EXPECT_FALSE(Player().InElevator);
        EXPECT_FALSE(Player().CanBeHurt()); // 2 s of blinking after a ride on the home map
        // It rises away 1 s after the stop, for 1 s, then goes back to its pool.
        const int idle = view->ItemPool(BlockItem::Elevator)->Count();
        StepFor(1.5f);
        EXPECT_EQ(view->ItemPool(BlockItem::Elevator)->Count(), idle + 1);
        EXPECT_FALSE(Player().CanBeHurt());
        StepFor(0.8f); // the 2 s blink runs 14 whole periods, each half at least 0.075 s: 140 frames
        EXPECT_TRUE(Player().CanBeHurt());
        EXPECT_EQ(game::PlayerManager::currentMapHeight + 1, static_cast<std::uint32_t>(5 + c.landing));
        game::PlayerManager::ResetRunData();
    }
}

TEST_F(WorldRideTest, AGroundEnemyOnTheLandingDiesAsKilledByThePlayer) {
    Elevator(5, 5);
    Solid(5, 15);
    game::World& w = MakeWorld(5, 5);
    auto& enemies = MakeWith<game::QEnemyManager>("Enemies");
    enemies.groundEnemyTemplate = game::content::GroundEnemyTemplate();
    game::QGroundEnemy& enemy = *enemies.SpawnEnemyAt(5, 15);
    enemy.Facing = game::MoveDirection::Left;
    std::vector<game::DeathType> deaths;
    game::QGroundEnemy::OnGroundEnemyDeath.AddCallback(this, [&](game::DeathType d) { deaths.push_back(d); });
    Player().CurrentBlock = w.GetBlock(5, 5);
    Run(w.MovePlayerInElevator());
    StepFor(1.1f);
    EXPECT_EQ(deaths, std::vector<game::DeathType>{game::DeathType::Player});
    game::QGroundEnemy::OnGroundEnemyDeath.RemoveAll(this);
}

// A ride that lands on an on/off hazard turns it into a plain topped block, object and all.
TEST_F(WorldRideTest, ALandingOnAPhaseBlockMakesItAPlainToppedBlockForGood) {
    game::EnvironmentManager::Environment = game::Environment::Desert;
    Elevator(5, 5);
    Solid(5, 15, 1, BlockType::Phase);
    View(game::Environment::Desert);
    game::World& w = MakeWorld(5, 10);
    Player().CurrentBlock = w.GetBlock(5, 5);
    Player().transform().SetPosition(game::World::WorldPosition(5, 5));
    Run(w.MovePlayerInElevator());
    EXPECT_EQ(Cell(5, 15).Type(), BlockType::Block);
    EXPECT_TRUE(Cell(5, 15).Top());
    ASSERT_NE(BlockAt(5, 15), nullptr);
    EXPECT_EQ(BlockAt(5, 15)->GetComponent<game::QPhaseBlock>(), nullptr);
    StepFor(1.2f);
    EXPECT_EQ(Player().Y(), 15);
}

// Without its elevator object the ride still carries the player, unanimated; inside a room it records no rows.
TEST_F(WorldRideTest, ARideInARoomWithoutItsObjectCarriesThePlayerAndRecordsNoRows) {
    game::BlockGrid room(kWidth, kHeight);
    room.At(5, 5).SetSolidLayers(1);
    room.At(5, 5).SetItem(BlockItem::Elevator);
    room.At(5, 12).SetSolidLayers(1);
    game::World& w = MakeWorld(5, 5, {std::move(room)});
    w.SetCurrentMapIndex(0);
    Player().CurrentBlock = w.GetBlock(5, 5);
    Player().transform().SetPosition(game::World::WorldPosition(5, 5));
    ASSERT_EQ(ItemAt(5, 5), nullptr); // the view shows the home map
    const std::uint32_t height = game::PlayerManager::TotalHeight();
    Run(w.MovePlayerInElevator());
    StepFor(2.0f);
    EXPECT_EQ(Player().Y(), 12);
    EXPECT_FALSE(Player().InElevator);
    EXPECT_EQ(game::PlayerManager::TotalHeight(), height);
    EXPECT_EQ(w.HomeMapPlayerY(), 5);
}

// Into a room and back: the door used is gone, the player stands where it entered and blinks for 2 s. The
// view empties by the home map's items, so a coin goes back to the coin pool even where the room has an
// elevator.
TEST_F(WorldRideTest, EnteringAndLeavingARoomSwapsTheMapsOnlyOnceTheViewIsEmpty) {
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::SecretRoom);
    Solid(6, 5);
    Cell(6, 5).SetItem(BlockItem::Coin);
    game::BlockGrid room(kWidth, kHeight);
    room.At(2, 2).SetSolidLayers(1);
    room.At(6, 5).SetSolidLayers(1);
    room.At(6, 5).SetItem(BlockItem::Elevator);
    PlayerManager::GiveKey();
    game::World& w = MakeWorld(5, 5, {std::move(room)});
    Player();
    w.MovePlayer(5, 5);
    const int idleCoins = view->ItemPool(BlockItem::Coin)->Count();
    const int idleElevators = view->ItemPool(BlockItem::Elevator)->Count();
    auto& manager = MakeWith<game::QGameManager>("GameManager");
    game::QGameManager::Instance = &manager;
    manager.SetDoCreep(true);
    int entered = 0;
    PlayerManager::OnSecretRoomEntered.AddCallback(this, [&] { ++entered; });
    Run(w.EnterMap(0));
    EXPECT_FALSE(manager.DoCreep());
    EXPECT_TRUE(Player().TransitioningToSecret);
    EXPECT_FALSE(w.IsCurrentMapASecretRoom()); // not before the swap
    StepFor(1.0f);
    EXPECT_TRUE(w.IsCurrentMapASecretRoom());
    EXPECT_EQ(game::EnvironmentManager::Environment, game::Environment::Secret);
    EXPECT_EQ(view->ItemPool(BlockItem::Coin)->Count(), idleCoins + 1);
    EXPECT_EQ(view->ItemPool(BlockItem::Elevator)->Count(), idleElevators - 1); // the room's elevator shows
    EXPECT_EQ(Player().X(), 2);
    EXPECT_FALSE(Player().TransitioningToSecret);
    EXPECT_FALSE(Player().CanBeHurt());
    EXPECT_EQ(entered, 1); // from the fade's callback; without a cover it runs at once
    EXPECT_FALSE(manager.DoCreep());

    Run(w.EnterMap(-1));
    StepFor(1.0f);
    EXPECT_TRUE(manager.DoCreep());
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(w.IsCurrentMapASecretRoom());
    EXPECT_EQ(game::EnvironmentManager::Environment, game::Environment::Forest);
    EXPECT_EQ(Player().X(), 5);
    EXPECT_EQ(Player().Y(), 5);
    EXPECT_EQ(Cell(5, 5).Item(), BlockItem::None);
    EXPECT_EQ(ItemAt(5, 5), nullptr);
    EXPECT_FALSE(Player().CanBeHurt());
    StepFor(2.1f);
    EXPECT_TRUE(Player().CanBeHurt());
    PlayerManager::RemoveKey();
    PlayerManager::OnSecretRoomEntered.RemoveAll(this);
    game::QGameManager::Instance.Reset();
}

TEST_F(WorldRideTest, ABlockInFlightHoldsTheSwapUntilItHasLanded) {
    Solid(5, 5);
    game::BlockGrid room(kWidth, kHeight);
    room.At(2, 2).SetSolidLayers(1);
    game::World& w = MakeWorld(5, 5, {std::move(room)});
    Player();
    w.MovePlayer(5, 5);
    auto& incoming = MakeWith<game::QIncomingBlockManager>("Incoming");
    incoming.reticuleTemplate = game::content::IncomingMarkerTemplate();
    StepFor(0.02f);
    // A helper block takes 1 s from launch to landing: longer than the fade that leads to the swap.
    game::BlockData record;
    record.SetSolidLayers(1);
    record.SetType(game::BlockType::Block);
    ASSERT_TRUE(incoming.SetBlockInMotion({12, 12}, std::move(record), false, 1, nullptr));
    Run(w.EnterMap(0));
    StepFor(0.7f);
    EXPECT_GT(game::QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);
    EXPECT_FALSE(w.IsCurrentMapASecretRoom());
    EXPECT_NE(BlockAt(5, 5), nullptr);
    StepFor(0.6f);
    EXPECT_EQ(game::QIncomingBlockManager::NumberOfHelperTilesIncoming(), 0);
    EXPECT_TRUE(w.IsCurrentMapASecretRoom());
    EXPECT_EQ(Player().X(), 2);
}

} // namespace
