#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/content/PlayerTemplates.h"
#include "game/content/WorldContent.h"
#include "game/content/scenes/RunLayouts.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QLavaBehaviour.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"
#include "game/player/PlayerFixture.h"
#include "engine/ui/EventSystem.h"
#include "support/UiDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

// A gameplay scene around a hand-made map: the routine runner, the game manager, the camera, the world
// view, a player made from its template standing unfrozen on the spawn cell, and the scene's lava. Each
// Build loads a fresh scene, so a table of cases can build once per case.
struct Options {
    bool gameManager = true;
    bool lava = true;
    bool highScoreMarker = false;
    // The shared popup under its overlay manager, with the event system that presses its buttons.
    bool popup = false;
};

class GameplayTest : public support::UiDriverTest {
protected:

    void SetUp() override {
        progression_test::ResetProfileState();
        playertest::ResetPlayerStatics();
        game::PlayerManager::ResetRunData();
        game::EnvironmentManager::ResetRotation();
        game::World::MakePlayer = nullptr;
        game::PlayerManager::Instance().HasFinishedTutorial = true;
        game::content::RegisterPlayerTemplates();
        game::content::RegisterWorldContent();
        game::content::RegisterPrefabs();
    }
    void TearDown() override {
        world.reset();
        playertest::ResetPlayerStatics();
        game::EnvironmentManager::ResetRotation();
        progression_test::ResetProfileState();
    }

    // prepare may edit the map before the world is made from it.
    void Build(const std::vector<std::string>& rows, int spawnX, int spawnY, Options options = {},
               const std::function<void(game::Map&)>& prepare = {}) {
        world.reset();
        game::World::ClearInstance();
        manager = nullptr;
        lava = nullptr;
        marker = nullptr;
        LoadScene("Gameplay Test", [](engine::Scene&) {});
        engine::GameObject& managers = Make("Managers");
        managers.AddComponent<game::QRoutine>();
        // The last case's objects went with its scene.
        manager = nullptr;
        lava = nullptr;
        marker = nullptr;
        if (options.gameManager) {
            manager = &managers.AddComponent<game::QGameManager>();
        }
        engine::GameObject& cameraObject = Make("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        auto& follow = cameraObject.AddComponent<game::QCameraCreepAndFollow>();
        game::EnvironmentManager::Environment = game::Environment::Forest;
        view = &MakeWith<game::QWorldManager>("World View");
        game::content::ConfigureWorldView(*view);
        view->LoadPoolsForEnvironment();
        game::Map home = playertest::MapOf(rows, spawnX, spawnY);
        if (prepare) {
            prepare(home);
        }
        std::vector<game::Map> rooms;
        rooms.push_back(playertest::MapOf({"...", "###"}, 1, 0));
        world = std::make_unique<game::World>(view, std::move(home), std::move(rooms));
        const auto source = engine::Resources::Load<engine::Template>("PCs/Tuskar");
        player = engine::Instantiate(*source).GetComponent<game::QPlayer>();
        player->Initialize(spawnX, spawnY);
        follow.Initialize(&player->transform(), static_cast<unsigned>(spawnY));
        if (options.lava) {
            lava = game::content::MakeLava().GetComponentInChildren<game::QLavaBehaviour>();
            if (manager != nullptr) {
                manager->LavaObject = &lava->transform().parent()->gameObject();
            }
        }
        if (options.popup) {
            engine::EventSystem::EnsureExists();
            game::content::MakeOverlayManager().overlays.push_back(&game::content::MakeConfirmPopup());
        }
        if (options.highScoreMarker) {
            marker = &game::content::MakeHighScoreBanner();
            banner = marker->bannerParent;
        }
        Step();
        if (manager != nullptr) {
            manager->LavaY = -100.0f;
        }
        player->Frozen = false;
    }

    // Puts the player on a cell at once, as a finished step would.
    void StandOn(int x, int y) const { player->CurrentBlock = world->GetBlock(x, y); }
    // Steps for the seconds, in whole frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    int Deaths() const {
        int count = 0;
        for (const auto& line : events.lines) {
            count += line.rfind("OnPlayerDeath", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    progression_test::EventLog events;
    std::unique_ptr<game::World> world;
    game::QGameManager* manager = nullptr;
    game::QWorldManager* view = nullptr;
    game::QPlayer* player = nullptr;
    game::QLavaBehaviour* lava = nullptr;
    // The marker may remove itself when it starts; its banner stays.
    engine::Ref<game::QHighScoreMarker> marker;
    engine::Ref<engine::Transform> banner;
};

} // namespace gameplay_test
