/*
 * Builds on the plain player fixture to give tests a scene where the player can meet creatures,
 * popups and a network whose answers the test controls. SetUp installs the fake network and writes
 * the game's static events into the shared heard list, so a test can check what happened and in
 * what order. BuildScene then has to run before any helper that uses the managers or the popup.
 * TearDown detaches the same listeners, so no event calls into a finished fixture.
 */
#pragma once

#include "PlayerFixture.h"

#include "engine/i18n/Localize.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/content/CreatureContent.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QSpinnerOverlay.h"
#include "game/ui/QTutorialManager.h"

#include <cmath>

namespace playertest {

// The player's scene with the creature managers, the tutorial and a scripted network: for contacts, slams,
// deaths and revives.
class PlayerSceneTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        auto probe = std::make_unique<engine::FakeNetworkProbe>();
        // The raw pointer is taken before the move because ownership passes to PlatformServices on
        // the next line; the fixture only borrows the probe.
        network = probe.get();
        engine::PlatformServices::SetNetwork(std::move(probe));
        game::QSpinnerOverlay::SeenSpinnerOnDeathThisRound = false;
        // Each callback is registered under this, the key TearDown uses to remove it. The entries
        // carry the enum or count as a number, for example "SlamKills 3" for a slam that killed
        // three.
        game::PlayerManager::OnButtSlamEnemiesKilled.AddCallback(
            this, [this](std::uint32_t n) { heard.push_back("SlamKills " + std::to_string(n)); });
        game::PlayerManager::OnPlayerSlimeDodge.AddCallback(this, [this] { heard.push_back("SlimeDodge"); });
        game::PlayerManager::OnPlayerDeath.AddCallback(
            this, [this](game::DeathType t) { heard.push_back("Death " + std::to_string(static_cast<int>(t))); });
        game::QGroundEnemy::OnGroundEnemyDeath.AddCallback(
            this, [this](game::DeathType t) { heard.push_back("EnemyDeath " + std::to_string(static_cast<int>(t))); });
    }

    // The events are static and outlive the fixture, while the callbacks capture this, so they
    // must be removed before the object is destroyed. The spinner flag is static too and is
    // cleared on both sides of a test.
    void TearDown() override {
        game::PlayerManager::OnButtSlamEnemiesKilled.RemoveAll(this);
        game::PlayerManager::OnPlayerSlimeDodge.RemoveAll(this);
        game::PlayerManager::OnPlayerDeath.RemoveAll(this);
        game::QGroundEnemy::OnGroundEnemyDeath.RemoveAll(this);
        game::QSpinnerOverlay::SeenSpinnerOnDeathThisRound = false;
        PlayerTest::TearDown();
        engine::PlatformServices::Reset();
    }

    // The map, then the managers the player talks to.
    void BuildScene(const std::vector<std::string>& rows, int spawnX, int spawnY, std::vector<game::Map> rooms = {}) {
        engine::GameObject& creatures = engine::GameObject::Create("Creatures");
        enemies = &creatures.AddComponent<game::QEnemyManager>();
        critters = &creatures.AddComponent<game::QCritterManager>();
        critters->critterTemplates = game::content::CritterTemplates();
        tutorial = &engine::GameObject::Create("Tutorial").AddComponent<game::QTutorialManager>();
        game::content::MakeOverlayManager().overlays.push_back(&game::content::MakeConfirmPopup());
        Build(rows, spawnX, spawnY, std::move(rooms));
    }

    // The shared popup and what it shows.
    static game::QGenericConfirmOverlay& Popup() { return *game::QGenericConfirmOverlay::Instance; }
    static bool PopupShowing() { return game::QGenericConfirmOverlay::Instance && Popup().gameObject().activeSelf(); }
    static std::string PopupHeader() { return Popup().header->GetComponent<engine::Localize>()->term(); }
    static std::string PopupParameter() {
        return Popup().header->GetComponent<engine::LocalizeParams>()->GetParameterValue("0").value_or("");
    }
    // Presses one of its buttons once it has popped in; closing takes 0.3 s of real time.
    void Answer(bool confirm) {
        Step(20);
        (confirm ? Popup().confirm : Popup().cancel)->onClick.Invoke();
        Step(20);
    }

    void Equip(game::Critter critter, int slot = 0) {
        // The slot count grows to fit the slot and never shrinks: slot 1 in a profile with one
        // slot makes it two, while slot 0 in a profile with three leaves three.
        Profile().CritterSlots = std::max(Profile().CritterSlots, slot + 1);
        game::PlayerManager::UnlockCritter(critter);
        game::PlayerManager::EquipCritter(critter, slot);
    }

    // An object tagged and shaped as the player's contacts expect, its body at the cell.
    engine::GameObject& Thing(const char* tag, int x, int y) {
        engine::GameObject& object = engine::GameObject::Create(tag);
        object.SetTag(tag);
        object.transform().SetPosition(game::World::WorldPosition(x, y));
        auto& box = object.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({150.0f, 150.0f});
        return object;
    }
    engine::Collider2D& ColliderOf(engine::GameObject& object) { return *object.GetComponent<engine::Collider2D>(); }

    game::QGroundEnemy& Enemy(int x, int y, game::MoveDirection facing) {
        // A creature's y names the row of the floor it stands on, so its body belongs one row
        // higher: an enemy at (3, 0) has its object placed at (3, 1).
        engine::GameObject& object = Thing("Enemy", x, y + 1);
        auto& enemy = object.AddComponent<game::QGroundEnemy>();
        enemy.MoveTo(x, y);
        enemy.Facing = facing;
        return enemy;
    }

    // A toad made by the manager, standing still where it is put.
    game::QGroundEnemy& SpawnedEnemy(int x, int y, game::MoveDirection facing) {
        if (!enemies->groundEnemyTemplate) {
            enemies->groundEnemyTemplate = game::content::GroundEnemyTemplate();
        }
        // The spawn draws its facing from the shared random source. The script makes that draw 0.9
        // for left and 0.1 otherwise, and the source is swapped only until this function returns.
        game::ScopedSharedRandom draw(
            game::SeededRandom::Scripted({facing == game::MoveDirection::Left ? 0.9 : 0.1}));
        game::QGroundEnemy& enemy = *enemies->SpawnEnemyAt(x, y);
        enemy.StopMovingRoutine();
        return enemy;
    }

    engine::skeleton::SkeletonAnimation& Skeleton() {
        return *player->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    }
    float TrackTime() { return Skeleton().state().GetCurrent(0).trackTime(); }

    // The run's end asks the network: answer the ping it started.
    void AnswerPing(bool online) {
        // Does nothing when no ping has been started. Online is answered with a time of 20,
        // offline with -1.
        if (auto ping = network->LastPing()) {
            ping->Finish(online ? 20 : -1);
        }
    }

    // Borrowed from PlatformServices, which owns the probe.
    engine::FakeNetworkProbe* network = nullptr;
    game::QEnemyManager* enemies = nullptr;
    game::QCritterManager* critters = nullptr;
    game::QTutorialManager* tutorial = nullptr;
};

// Shown by a ground enemy's death: knocked 192 away from the side of the hit and turned 50 degrees towards it.
struct KnockedEnemy {
    float dx;
    float angle;
};

// x0 is the enemy's x before the hit. Euler angles may come back as 0 to 360, so remainder folds
// them into -180 to 180: 310 becomes -50, which lets a test compare the sign of the turn.
inline KnockedEnemy KnockOf(const game::QGroundEnemy& enemy, float x0) {
    return {enemy.transform().position().x - x0, std::remainder(enemy.transform().eulerAngles().z, 360.0f)};
}

inline constexpr int kSlam = static_cast<int>(game::MoveType::Slam);

} // namespace playertest
