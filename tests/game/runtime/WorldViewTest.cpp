/*
 * Checks how the world view keeps a moving window of pooled block and item objects in step with
 * the map's cells. MakeWorld builds the first window around the spawn cell, BuildBlocks recentres
 * it, and the Inspect lookups show which object stands for a cell. Many cases compare object
 * pointers or idle pool counts, since those tell a kept object from a replaced one and a pooled
 * one from a destroyed one. Cell records often change within a call while the objects follow over
 * later frames, so the steps between checks matter.
 */
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/runtime/QElevatorAnimations.h"
#include "game/runtime/QBrittleBlock.h"
#include "game/runtime/QHazardBlock.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/runtime/QMultihitCrystal.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QTurretBlock.h"
#include "tests/game/runtime/WorldViewFixture.h"

#include <map>
#include <set>
#include <string>

namespace {

using game::BlockItem;
using game::BlockType;
using game::Environment;
using game::QWorldManager;
using worldview_test::WorldViewTest;

// The scan goes two cells past each edge of the map, so an object wrongly built off the map would
// be counted too.
std::map<std::pair<int, int>, engine::GameObject*> LiveBlocks(const QWorldManager& view, int width, int height) {
    std::map<std::pair<int, int>, engine::GameObject*> live;
    for (int x = -2; x < width + 2; ++x) {
        for (int y = -2; y < height + 2; ++y) {
            if (engine::GameObject* object = view.InspectBlock(x, y)) {
                live[{x, y}] = object;
            }
        }
    }
    return live;
}

// Looks at direct children only and leaves inactive or hidden ones in, so a part with its sprite
// switched off still counts.
std::vector<engine::GameObject*> ChildrenTagged(engine::GameObject& object, const char* tag) {
    std::vector<engine::GameObject*> found;
    for (int i = 0; i < object.transform().childCount(); ++i) {
        engine::GameObject& child = object.transform().GetChild(i)->gameObject();
        if (child.CompareTag(tag)) {
            found.push_back(&child);
        }
    }
    return found;
}

// Only cells that leave the window give up their objects, only cells that enter it get new ones, and
// every other cell keeps the very object it had.
TEST_F(WorldViewTest, AStepSidewaysOrARowUpTouchesOnlyTheCellsThatLeaveOrEnter) {
    FillSolid();
    MakeWorld(15, 20);
    struct Move {
        int x;
        int y;
    };
    int cx = 15;
    int cy = 20;
    // The moves add up: the centre goes from (15, 20) to (16, 20), (16, 21) and (15, 21), and each
    // step is compared with the window just before it.
    for (const Move move : {Move{1, 0}, Move{0, 1}, Move{-1, 0}}) {
        const auto before = LiveBlocks(*view, kWidth, kHeight);
        ASSERT_EQ(before.size(), 13u * 21u);
        view->BuildBlocks(cx + move.x, cy + move.y, false);
        const auto after = LiveBlocks(*view, kWidth, kHeight);
        int kept = 0;
        for (const auto& [cell, object] : after) {
            EXPECT_TRUE(QWorldManager::InWindow(cell.first, cell.second, cx + move.x, cy + move.y));
            if (const auto old = before.find(cell); old != before.end()) {
                EXPECT_EQ(old->second, object);
                ++kept;
            }
        }
        EXPECT_EQ(after.size(), 13u * 21u);
        // The window holds 13 columns by 21 rows, 273 cells. A step sideways swaps one column and
        // keeps 12 * 21 = 252 objects; a step up swaps one row and keeps 13 * 20 = 260.
        EXPECT_EQ(kept, move.x != 0 ? 12 * 21 : 13 * 20);
        cx += move.x;
        cy += move.y;
    }
    EXPECT_EQ(view->CenterX(), 15);
    EXPECT_EQ(view->CenterY(), 21);
}

TEST_F(WorldViewTest, AWindowAtTheCornerBuildsOnlyCellsOnTheMap) {
    FillSolid();
    MakeWorld(0, 0);
    const auto live = LiveBlocks(*view, kWidth, kHeight);
    // The window reaches 6 columns to each side and 11 rows up, which leaves 9 rows below the
    // centre. Around (0, 0) only 7 * 12 = 84 of its cells are on the map.
    EXPECT_EQ(live.size(), 7u * 12u); // columns 0..6, rows 0..11
    EXPECT_EQ(view->CenterX(), 0);
}

TEST_F(WorldViewTest, TheSameCentreTwiceChangesNothingAndAFirstTimeRefillsWithoutDoubling) {
    FillSolid();
    MakeWorld(15, 20);
    // The released cell is a marker: a rebuild that did any work would fill it again. With the
    // same centre and false it stays empty; with true it is filled.
    view->ReleaseBlock(15, 20);
    const auto before = LiveBlocks(*view, kWidth, kHeight);
    view->BuildBlocks(15, 20, false);
    EXPECT_EQ(LiveBlocks(*view, kWidth, kHeight), before);
    EXPECT_EQ(BlockAt(15, 20), nullptr);

    view->BuildBlocks(15, 20, true);
    const auto refilled = LiveBlocks(*view, kWidth, kHeight);
    EXPECT_EQ(refilled.size(), 13u * 21u);
    for (const auto& [cell, object] : before) {
        EXPECT_EQ(refilled.at(cell), object);
    }
    // A duplicate block would not show in the lookup, which gives one object per cell, but it
    // would show as an extra child of the view.
    EXPECT_EQ(view->transform().childCount(), 13 * 21);
}

TEST_F(WorldViewTest, BelowTheLavaOnTheHomeMapTheWindowCentresOnTheLavaRow) {
    struct Case {
        bool inRoom;
        int playerRow;
        int expectedCentre;
    };
    FillSolid();
    game::World& w = MakeWorld(10, 20, {game::BlockGrid(kWidth, kHeight)});
    auto& manager = MakeWith<game::QGameManager>("GameManager");
    game::QGameManager::Instance = &manager;
    // Lava at 20.7 counts as row 20. On the home map a player in row 18 is below it and the window
    // centres on 20, while row 22 is above it and stays. In a room row 18 stays 18.
    manager.LavaY = 20.7f;
    for (const Case c : {Case{false, 22, 22}, Case{false, 18, 20}, Case{true, 22, 22}, Case{true, 18, 18}}) {
        w.SetCurrentMapIndex(c.inRoom ? 0 : game::World::HomeMapIndex);
        Player().CurrentBlock = w.GetBlock(10, c.playerRow);
        view->BuildBlocks(10, c.playerRow, false);
        EXPECT_EQ(view->CenterY(), c.expectedCentre) << c.inRoom << " " << c.playerRow;
    }
    game::QGameManager::Instance.Reset();
}

TEST_F(WorldViewTest, ACritterSpawnCellSpawnsOnceAcrossLeavingAndReentering) {
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::CritterSpawn);
    MakeWorld(5, 5);
    EXPECT_NE(BlockAt(5, 5), nullptr);
    EXPECT_EQ(Cell(5, 5).Item(), BlockItem::None);
    EXPECT_EQ(ItemAt(5, 5), nullptr);
    // Centred on row 40 the window starts at row 31, so row 5 leaves it and its block is released.
    view->BuildBlocks(5, 40, false);
    EXPECT_EQ(BlockAt(5, 5), nullptr);
    view->BuildBlocks(5, 5, false);
    EXPECT_NE(BlockAt(5, 5), nullptr);
    // The spawn mark was cleared by the first build, so coming back finds nothing to spawn again.
    EXPECT_EQ(Cell(5, 5).Item(), BlockItem::None);
}

TEST_F(WorldViewTest, ACritterSpawnCellMakesOneWildCritterOnItsCell) {
    // The manager has to be there before MakeWorld, because the first window already uses up the
    // spawn mark.
    auto& critters = engine::GameObject::Create("Critters").AddComponent<game::QCritterManager>();
    critters.critterTemplates = game::content::CritterTemplates();
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::CritterSpawn);
    MakeWorld(5, 5);
    view->BuildBlocks(5, 40, false);
    view->BuildBlocks(5, 5, false);
    // Leaving the cell and returning must neither remove the critter nor add a second one.
    ASSERT_EQ(critters.critters.size(), 1u);
    const game::QCritter& critter = *critters.critters.front();
    EXPECT_EQ(critter.X(), 5);
    EXPECT_EQ(critter.Y(), 5);
    EXPECT_FALSE(critter.Follower());
}

TEST_F(WorldViewTest, ACoinInTheAirHasAHiddenBlockAndItsCoin) {
    Cell(4, 6).SetType(BlockType::Invisible);
    Cell(4, 6).SetItem(BlockItem::Coin);
    Cell(6, 6).SetItem(BlockItem::Portal); // not solid, not a coin: nothing
    MakeWorld(5, 5);
    engine::GameObject* block = BlockAt(4, 6);
    ASSERT_NE(block, nullptr);
    // The block object exists to carry the coin as its parent, though its own renderer is off.
    EXPECT_FALSE(block->GetComponentInChildren<engine::MeshRenderer>()->enabled());
    engine::GameObject* coin = ItemAt(4, 6);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().parent(), &block->transform());
    EXPECT_EQ(coin->GetComponent<game::QPhysicalItem>()->X, 4);
    EXPECT_EQ(coin->GetComponent<game::QPhysicalItem>()->Y, 6);
    EXPECT_EQ(coin->transform().position(), game::World::WorldPosition(4, 6));
    EXPECT_EQ(BlockAt(6, 6), nullptr);
}

TEST_F(WorldViewTest, SecretRoomCellsShowAKeyThenADoorAndTheirObjectsAreDestroyed) {
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::SecretRoom);
    MakeWorld(5, 5);
    engine::GameObject* key = ItemAt(5, 5);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name(), "Key(Clone)");
    EXPECT_EQ(key->GetComponent<game::QPhysicalItem>()->GetItem(), BlockItem::SecretRoomKey);
    // Counted while the key is out of its pool, so handing it back would raise the number by one;
    // an unchanged number means it was not handed back.
    const int idleKeys = view->ItemPool(BlockItem::SecretRoomKey)->Count();

    game::PlayerManager::GiveKey();
    // The item's reading follows the carried key at once, but the object on the cell changes only
    // with SwapSecretKeysAndDoors.
    EXPECT_EQ(key->GetComponent<game::QPhysicalItem>()->GetItem(), BlockItem::SecretRoomDoor);
    view->SwapSecretKeysAndDoors();
    Step();
    EXPECT_EQ(view->ItemPool(BlockItem::SecretRoomKey)->Count(), idleKeys); // destroyed, not pooled
    engine::GameObject* door = ItemAt(5, 5);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "SecretRoomDoor(Clone)");
    auto* skeleton = door->GetComponent<engine::skeleton::SkeletonAnimation>();
    EXPECT_EQ(skeleton->state().GetCurrent(0).animation()->name, "LockedIdle");
    game::PlayerManager::RemoveKey();
}

TEST_F(WorldViewTest, CrystalsShowTwoExtraLayersThenOneThenHide) {
    // Three solid layers are the block itself and two extra. The first break leaves one extra and
    // the second sprite, and the next leaves none, which turns the sprite off but keeps the child
    // on the block.
    Solid(5, 5, 3);
    MakeWorld(5, 5);
    engine::GameObject* block = BlockAt(5, 5);
    ASSERT_NE(block, nullptr);
    const auto crystals = ChildrenTagged(*block, "Crystal");
    ASSERT_EQ(crystals.size(), 1u);
    auto* sprite = crystals[0]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite(), "Zub2_W2_Crystals1");
    world->BreakBlockLayer(5, 5);
    EXPECT_EQ(sprite->sprite(), "Zub2_W2_Crystals2");
    EXPECT_TRUE(sprite->enabled());
    world->BreakBlockLayer(5, 5);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(ChildrenTagged(*block, "Crystal").size(), 1u);
}

TEST_F(WorldViewTest, SpritesFollowTheEnvironmentAndTheRecordsImages) {
    Solid(5, 5);
    Cell(5, 5).SetTop(true);
    Solid(6, 5, 1, BlockType::Crate);
    MakeWorld(5, 5);
    // Outside a room only the desert, forest and underground numbers 1 to 3 are used; forest is 2.
    EXPECT_EQ(BlockAt(5, 5)->GetComponent<engine::SpriteRenderer>()->sprite(),
              "Zub2_W2_Block" + std::to_string(Cell(5, 5).BaseImageID()));
    EXPECT_EQ(BlockAt(6, 5)->GetComponent<engine::SpriteRenderer>()->sprite(),
              "Zub2_W2_Crate" + std::to_string(Cell(6, 5).CrateImageID()));
    const auto toppers = ChildrenTagged(*BlockAt(5, 5), "Topper");
    ASSERT_EQ(toppers.size(), 1u);
    EXPECT_EQ(toppers[0]->GetComponent<engine::SpriteRenderer>()->sprite(),
              "Zub2_W2_Topper" + std::to_string(Cell(5, 5).TopperImageID()));
    EXPECT_EQ(toppers[0]->transform().localPosition(), (engine::Vector3{0, 96, 0}));
}

TEST_F(WorldViewTest, OnOffHazardBlocksNeverGetAToppper) {
    struct Case {
        Environment environment;
        BlockType type;
    };
    for (const Case c : {Case{Environment::Forest, BlockType::BrittleBlock}, Case{Environment::Desert, BlockType::Phase}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The world goes first, both because it points to the view destroyed below and because
        // Solid and Cell write to the home grid only while there is no world.
        world.reset();
        home = game::BlockGrid(kWidth, kHeight);
        Solid(5, 5, 1, c.type);
        Cell(5, 5).SetTop(true);
        if (view != nullptr) {
            // Pools are loaded when the view is made, so another environment needs a new view. The
            // pointer is cleared because View() makes one only when it is null.
            engine::DestroyImmediate(view->gameObject());
            view = nullptr;
        }
        // This comes before MakeWorld, which would otherwise make a forest view.
        View(c.environment);
        MakeWorld(5, 5);
        ASSERT_NE(BlockAt(5, 5), nullptr);
        EXPECT_TRUE(ChildrenTagged(*BlockAt(5, 5), "Topper").empty());
        auto* hazard = BlockAt(5, 5)->GetComponent<game::QHazardBlock>();
        ASSERT_NE(hazard, nullptr);
        // The hazard points to the world's own record and not to a copy, so a change to the cell
        // is seen by both.
        EXPECT_EQ(hazard->currentData(), &Cell(5, 5));
    }
}

TEST_F(WorldViewTest, TurretAndMineCellsCarryOnePartThatGoesBackToItsPool) {
    Solid(4, 5, 1, BlockType::FourWayTurret);
    Solid(6, 5, 1, BlockType::Mine);
    Cell(6, 5).SetTop(true);
    MakeWorld(5, 5);
    ASSERT_EQ(ChildrenTagged(*BlockAt(4, 5), "Turret").size(), 1u);
    ASSERT_EQ(ChildrenTagged(*BlockAt(6, 5), "MineBlock").size(), 1u);
    auto* turret = ChildrenTagged(*BlockAt(4, 5), "Turret")[0]->GetComponent<game::QTurretBlock>();
    EXPECT_EQ(turret->X(), 4);
    EXPECT_EQ(turret->currentData(), &Cell(4, 5));
    // The idle counts are taken while the parts are in use, so each must be exactly one higher
    // once its block is released.
    const int idleTurrets = view->TurretPool()->Count();
    const int idleMines = view->MinePool()->Count();
    const int idleToppers = view->TopperPool()->Count();
    view->ReleaseBlock(4, 5);
    view->ReleaseBlock(6, 5);
    EXPECT_EQ(view->TurretPool()->Count(), idleTurrets + 1);
    EXPECT_EQ(view->MinePool()->Count(), idleMines + 1);
    EXPECT_EQ(view->TopperPool()->Count(), idleToppers + 1);
    // The turret went back to its pool and was not destroyed, so it can still be read; it must no
    // longer point to the record of a cell it has left.
    EXPECT_EQ(turret->currentData(), nullptr);
}

TEST_F(WorldViewTest, ARippleAtTheEdgeBouncesItsNeighboursAndBrittleBlocksShakeInstead) {
    Solid(0, 5);
    Solid(1, 5);
    Solid(2, 5);
    Solid(0, 6, 1, BlockType::BrittleBlock);
    MakeWorld(0, 5);
    Step();
    engine::Transform& near = BlockAt(1, 5)->transform();
    engine::Transform& far = BlockAt(2, 5)->transform();
    const engine::Vector3 nearRest = near.localPosition();
    const engine::Vector3 farRest = far.localPosition();
    view->DoRippleAround(0, 5);
    Step(12); // 0.2 s: the near column is fully out, the far one, 0.1 s later, is on its way
    // The neighbour one column away swings out by 38.4 and the one two columns away by 76.8. The
    // farther one starts later, so here it is still more than 5 short.
    EXPECT_NEAR(near.localPosition().x, nearRest.x + 38.4f, 0.5f);
    EXPECT_LT(far.localPosition().x, farRest.x + 76.8f - 5.0f);
    Step(6);
    EXPECT_NEAR(far.localPosition().x, farRest.x + 76.8f, 0.5f);
    // One more second is enough for both blocks to come back to their rest positions.
    Step(60);
    EXPECT_NEAR(near.localPosition().x, nearRest.x, 0.01f);
    EXPECT_NEAR(far.localPosition().x, farRest.x, 0.01f);
    EXPECT_TRUE(BlockAt(0, 6)->GetComponent<game::QBrittleBlock>()->CoolingDown());
}

TEST_F(WorldViewTest, OnlyMinesOnScreenBecomePlainBlocks) {
    Solid(5, 5, 1, BlockType::Mine);
    Solid(9, 5, 1, BlockType::Mine);
    MakeWorld(5, 5);
    engine::GameObject& cameraObject = Make("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({1000, 1000, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(960);
    // These two checks prove the setup: a viewport x of 1 is the right edge of the screen, so
    // column 8 is still in view and column 9 is not.
    ASSERT_LE(camera.WorldToViewportPoint(game::World::WorldPosition(8, 5)).x, 1.0f);
    ASSERT_GT(camera.WorldToViewportPoint(game::World::WorldPosition(9, 5)).x, 1.0f);
    view->DestroyOnScreenMines();
    EXPECT_EQ(Cell(5, 5).Type(), BlockType::Block);
    EXPECT_TRUE(ChildrenTagged(*BlockAt(5, 5), "MineBlock").empty());
    EXPECT_EQ(Cell(9, 5).Type(), BlockType::Mine);
    EXPECT_EQ(ChildrenTagged(*BlockAt(9, 5), "MineBlock").size(), 1u);
}

// The collapse with the real view: the lowest block moves within the call, the others one row per 0.05 s,
// and the coin above the stack learns its cell at once.
TEST_F(WorldViewTest, ACollapsingColumnSettlesFromTheBottomUp) {
    for (int y = 5; y <= 8; ++y) {
        Solid(3, y);
    }
    Cell(3, 9).SetType(BlockType::Invisible);
    Cell(3, 9).SetItem(BlockItem::Coin);
    MakeWorld(5, 5);
    // The pointers are taken before the collapse: entry k starts in row 6 + k and belongs in row 5
    // + k afterwards. The last one is the hidden block that carries the coin.
    engine::GameObject* const moving[] = {BlockAt(3, 6), BlockAt(3, 7), BlockAt(3, 8), BlockAt(3, 9)};
    engine::GameObject* coin = ItemAt(3, 9);
    world->DestroyBlock(3, 5);
    EXPECT_EQ(coin->GetComponent<game::QPhysicalItem>()->Y, 8);
    EXPECT_EQ(BlockAt(3, 5), moving[0]);
    float elapsed = 0.0f;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(BlockAt(3, 6 + k), moving[k]) << "row " << k << " before its delay";
        // The extra 0.005 s puts the check safely past the delay, since adding up steps of 0.01
        // does not hit 0.05 exactly.
        while (elapsed < 0.05f * static_cast<float>(k) + 0.005f) {
            Step(1, 0.01f);
            elapsed += 0.01f;
        }
        EXPECT_EQ(BlockAt(3, 5 + k), moving[k]) << "row " << k << " after its delay";
        // For k = 1 the block from row 7 is now in row 6, and row 7 stays empty until the next
        // block comes down at about 0.10 s.
        EXPECT_EQ(BlockAt(3, 6 + k), nullptr);
    }
    EXPECT_EQ(ItemAt(3, 8), coin);
    EXPECT_EQ(BlockAt(3, 9), nullptr);
    // The lookup names the new cell as soon as the block is moved in the grid; the transform gets
    // another half second to reach the position.
    Step(30);
    EXPECT_EQ(moving[3]->transform().position(), game::World::WorldPosition(3, 8));
}

TEST_F(WorldViewTest, ABrittleBlockInACollapseWritesOnlyItsOwnRecord) {
    Solid(3, 5);
    Solid(3, 6);
    Solid(3, 7, 1, BlockType::BrittleBlock);
    MakeWorld(5, 5);
    auto* brittle = BlockAt(3, 7)->GetComponent<game::QBrittleBlock>();
    world->DestroyBlock(3, 5);
    // The record moved at once; the object follows after 0.05 s.
    EXPECT_EQ(brittle->currentData(), &Cell(3, 6));
    EXPECT_EQ(Cell(3, 6).Type(), BlockType::BrittleBlock);
    // For these 0.05 s the component has its new record but still its old row, so code that runs
    // in between must not take Y as the record's row.
    EXPECT_EQ(brittle->Y(), 7);
    Step(10, 0.01f);
    EXPECT_EQ(brittle->Y(), 6);
    EXPECT_EQ(brittle->currentData(), &Cell(3, 6));
    // Its release restores its own record only.
    Cell(3, 6).SetSolidLayers(0);
    // The layers were set to 0 by hand, so the 1 read afterwards can come only from the release.
    // Row 7, where the object stood before the fall, must stay at 0.
    view->ReleaseBlock(3, 6);
    EXPECT_EQ(Cell(3, 6).SolidLayers(), 1);
    EXPECT_EQ(Cell(3, 7).SolidLayers(), 0);
}

TEST_F(WorldViewTest, AMoveOntoAnOccupiedCellFailsAndLeavesTheGridsAlone) {
    Solid(3, 5);
    Solid(3, 6);
    MakeWorld(5, 5);
    engine::GameObject* lower = BlockAt(3, 5);
    view->MoveBlock(3, 6, 3, 5, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't move block to location (3, 5)"));
    EXPECT_EQ(BlockAt(3, 5), lower);
    // Both blocks are still found in their cells, so a refused move neither overwrites the target
    // nor clears the source.
    EXPECT_NE(BlockAt(3, 6), nullptr);
}

// A picked-up item is off its block: when the block goes back to its pool the item stays where it is.
TEST_F(WorldViewTest, APickedUpItemStaysOutOfItsBlocksPool) {
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::Coin);
    MakeWorld(5, 5);
    engine::GameObject* coin = view->PickupItem(5, 5);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(ItemAt(5, 5), nullptr);
    // The coin now hangs under the view instead of the block and keeps its world position, so
    // releasing the block does not take it along.
    EXPECT_EQ(coin->transform().parent(), &view->transform());
    EXPECT_EQ(coin->transform().position(), game::World::WorldPosition(5, 5));
    view->ReleaseBlock(5, 5);
    EXPECT_TRUE(coin->activeSelf());
    const int idleCoins = view->ItemPool(BlockItem::Coin)->Count();
    // After a pickup the caller has to hand the item back, naming its kind, because the lookup no
    // longer finds it by cell.
    view->ReleaseItemRaw(coin, BlockItem::Coin);
    EXPECT_EQ(view->ItemPool(BlockItem::Coin)->Count(), idleCoins + 1);
}

TEST_F(WorldViewTest, DestroyAllBlocksReleasesCellsOutsideTheWindowToo) {
    FillSolid();
    MakeWorld(10, 20);
    // Around column 10 the window covers columns 4 to 16, so clearing by window alone would leave
    // this block behind.
    view->AcquireBlock(27, 20); // as a landing far out does
    ASSERT_NE(BlockAt(27, 20), nullptr);
    view->DestroyAllBlocks();
    EXPECT_TRUE(LiveBlocks(*view, kWidth, kHeight).empty());
    EXPECT_EQ(view->transform().childCount(), 0);
}

TEST_F(WorldViewTest, ACellWithoutAPoolIsSkippedAndAnObjectWithoutOneIsDestroyed) {
    Solid(4, 5, 1, BlockType::Phase); // no phase blocks in the forest
    Solid(4, 6, 1, BlockType::Phase);
    Solid(5, 5);
    MakeWorld(5, 5);
    EXPECT_EQ(BlockAt(4, 5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No pool for Phase blocks in Forest; the cell (4, 5)"));
    // Two phase cells lack a pool, but only the first one met, (4, 5), is reported.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    engine::GameObject* block = BlockAt(5, 5);
    view->ClearCurrentEnvironment();
    view->ReleaseBlock(5, 5);
    // With the environment cleared there is no pool to take the block. It is switched off at once
    // and leaves the view by the next frame, so the pointer is read before the Step.
    EXPECT_FALSE(block->activeSelf());
    Step();
    EXPECT_EQ(view->transform().childCount(), 0);
}

TEST_F(WorldViewTest, AnElevatorBobsAndItsRideSnapsItBackFirst) {
    Solid(5, 5);
    Cell(5, 5).SetItem(BlockItem::Elevator);
    MakeWorld(5, 5);
    EXPECT_FALSE(BlockAt(5, 5)->GetComponent<engine::MeshRenderer>()->enabled());
    engine::GameObject* elevator = ItemAt(5, 5);
    auto* animations = elevator->GetComponent<game::QElevatorAnimations>();
    // The rest height is stored apart from the transform, because the idle bob moves the transform
    // away from it.
    EXPECT_FLOAT_EQ(animations->originalYPos, game::World::WorldPosition(5, 5).y);
    Step(12);
    EXPECT_LT(elevator->transform().position().y, animations->originalYPos - 1.0f);
    animations->StartElevator();
    // The ride starts from the stored height, whatever point of the bob the elevator was at.
    EXPECT_FLOAT_EQ(elevator->transform().position().y, animations->originalYPos);
    EXPECT_EQ(animations->platformAnim->state().GetCurrent(0).animation()->name, "ElevatorTakeOff");
    // Half a second is enough for the take-off to finish and give way to the travelling animation;
    // the stop below gets the same time to settle into idle.
    Step(30);
    EXPECT_EQ(animations->platformAnim->state().GetCurrent(0).animation()->name, "ElevatorUp");
    EXPECT_EQ(animations->frontBubbleAnim->state().GetCurrent(0).animation()->name, "BubbleIdle");
    animations->StopElevator();
    Step(30);
    EXPECT_EQ(animations->platformAnim->state().GetCurrent(0).animation()->name, "ElevatorIdle");
    EXPECT_EQ(animations->rearBubbleAnim->state().GetCurrent(0).animation()->name, "BubbleEmpty");
}

} // namespace
