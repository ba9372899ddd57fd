#include "ProfileFixture.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/framework/QDebugManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <memory>
#include <vector>

namespace {

using game::Critter;
using game::PlayerManager;
using game::QGameManager;
using game::QPlayer;
using progression_test::ProfileTest;

constexpr float kFrame = 1.0f / 60.0f;

// A gameplay scene with the services the profile talks to.
class ProfileServicesTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The creep runs only while a world is loaded.
        world = std::make_unique<game::World>(nullptr, game::Map(game::BlockGrid(10, 60), 5, 0),
                                              std::vector<game::Map>{});
        manager = &engine::GameObject::Create("GameManager").AddComponent<QGameManager>();
        player = &engine::GameObject::Create("Player").AddComponent<QPlayer>();
        camera = &engine::GameObject::Create("Camera").AddComponent<game::QCameraCreepAndFollow>();
        critters = &engine::GameObject::Create("Critters").AddComponent<game::QCritterManager>();
        critters->critterTemplates = game::content::CritterTemplates();
        tutorial = &engine::GameObject::Create("Tutorial").AddComponent<game::QTutorialManager>();
        app.Frame(kFrame); // the manager publishes itself when it starts
    }

    // The cell also becomes the player's safe spot, where a revive puts it back.
    void PlacePlayer(int x, int y) { player->Initialize(x, y); }

    engine::App app;
    std::unique_ptr<game::World> world;
    QGameManager* manager = nullptr;
    QPlayer* player = nullptr;
    game::QCameraCreepAndFollow* camera = nullptr;
    game::QCritterManager* critters = nullptr;
    game::QTutorialManager* tutorial = nullptr;
};

TEST_F(ProfileServicesTest, HeightFiveStartsTheCreepAfterTheTutorialEvenWhenNotNew) {
    ASSERT_EQ(QGameManager::Instance.Get(), manager);
    Profile().HasFinishedTutorial = true;
    PlayerManager::ResetRunData();
    PlayerManager::SetHeight(9);
    EXPECT_FALSE(manager->DoCreep());
    PlayerManager::SetHeight(5);
    EXPECT_TRUE(manager->DoCreep());
}

TEST_F(ProfileServicesTest, TheTutorialHasNoCreep) {
    PlayerManager::SetHeight(5);
    EXPECT_FALSE(manager->DoCreep());
}

TEST_F(ProfileServicesTest, TheCreepStopsWhileThePlayerIsDead) {
    Profile().HasFinishedTutorial = true;
    PlayerManager::SetHeight(5);
    player->Alive = false;
    EXPECT_FALSE(manager->DoCreep());
}

TEST_F(ProfileServicesTest, ReviveFromAnAdBringsThePlayerBackAndUsesTheRunsRevive) {
    PlacePlayer(7, 40);
    player->Alive = false;
    manager->LavaY = 2.0f;
    PlayerManager::Revive(true);
    EXPECT_TRUE(PlayerManager::HasSeenReviveThisRound);
    EXPECT_TRUE(player->Alive);
    EXPECT_FALSE(player->CanBeHurt()); // unhurtable for 3 s
    EXPECT_EQ(manager->LavaY, 28.0f);
    EXPECT_EQ(camera->runningCameraY(), 40 * game::Block::Size);
    EXPECT_EQ(camera->transform().position().y, 42 * game::Block::Size);
    EXPECT_EQ(player->transform().position().x, 7 * game::Block::Size);
    app.RunFrames(220, kFrame); // 21 blink periods of 10 frames
    EXPECT_TRUE(player->CanBeHurt());
}

TEST_F(ProfileServicesTest, AFreeReviveLeavesTheRunsReviveUnused) {
    PlayerManager::Revive(false);
    EXPECT_FALSE(PlayerManager::HasSeenReviveThisRound);
}

TEST_F(ProfileServicesTest, EquippedCrittersFollowThePlayerOntoAMap) {
    Profile().CritterSlots = 3;
    for (const auto critter : {Critter::Mantis, Critter::GrumpyBall, Critter::InkEye}) {
        PlayerManager::UnlockCritter(critter);
    }
    PlayerManager::EquipCritter(Critter::Mantis, 0);
    PlayerManager::EquipCritter(Critter::GrumpyBall, 2);
    PlayerManager::SpawnEquippedCritters(4, 6, game::MoveDirection::Left);
    game::QCritter* mantis = critters->GetCritter(Critter::Mantis);
    ASSERT_NE(mantis, nullptr);
    EXPECT_EQ(mantis->FollowerSlot, 1); // counted from 1
    EXPECT_EQ(mantis->Facing, game::MoveDirection::Left);
    ASSERT_NE(critters->GetCritter(Critter::GrumpyBall), nullptr);
    EXPECT_EQ(critters->GetCritter(Critter::InkEye), nullptr); // caught but not equipped
    EXPECT_TRUE(tutorial->IsPlayingLesson()) << "the slam critter brings its lesson";
    EXPECT_FALSE(Profile().HasSeenGrumpyBottomTutorial) << "seen only once it has run to its end";

    // On the next map the same followers are moved, not made again.
    PlayerManager::SpawnEquippedCritters(10, 2, game::MoveDirection::Right);
    EXPECT_EQ(critters->GetCritter(Critter::Mantis), mantis);
    EXPECT_EQ(mantis->X(), 10);
    EXPECT_EQ(mantis->Y(), 2);
}

TEST_F(ProfileServicesTest, ASpentShatterflameIsNotMadeAgainButAnExistingOneMoves) {
    Profile().CritterSlots = 1;
    PlayerManager::UnlockCritter(Critter::Shatterflame);
    PlayerManager::EquipCritter(Critter::Shatterflame, 0);
    PlayerManager::UsedShatterflameThisRun = true;
    PlayerManager::SpawnEquippedCritters(1, 1, game::MoveDirection::Right);
    EXPECT_EQ(critters->GetCritter(Critter::Shatterflame), nullptr);

    auto* existing = game::QCritterManager::SpawnCritterFollowerAt(0, 0, game::MoveDirection::Right,
                                                                   Critter::Shatterflame, 0);
    PlayerManager::SpawnEquippedCritters(3, 9, game::MoveDirection::Right);
    EXPECT_EQ(existing->X(), 3);
    EXPECT_EQ(existing->Y(), 9);
}

TEST_F(ProfileServicesTest, TheSlamLessonIsSkippedWithTheDevelopmentSwitch) {
    game::DebugSwitches switches;
    switches.SkipTutorial = true;
    const game::QDebugManager debug(switches);
    Profile().CritterSlots = 1;
    PlayerManager::UnlockCritter(Critter::GrumpyBall);
    PlayerManager::EquipCritter(Critter::GrumpyBall, 0);
    PlayerManager::SpawnEquippedCritters(0, 0, game::MoveDirection::Right);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_FALSE(Profile().HasSeenGrumpyBottomTutorial);
}

} // namespace
