/*
 * Sets up a scene in which a world view shows a hand-made map, with the view, player and world
 * made on demand. Cells are written to the home grid first; MakeWorld then moves that grid into
 * the world, and from there the same helpers write the world's own records. Progress, run data and
 * environment rotation outlive a single case, so they are reset on construction.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/WorldContent.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/World.h"
#include "support/Headless.h"

#include <memory>
#include <vector>

namespace worldview_test {

// A scene with the world view over a hand-made map and a bare player. Cells are set by the test before the
// world is made (the world builds the first window around the spawn cell).
class WorldViewTest : public support::HeadlessTest {
protected:
    static constexpr int kWidth = 30;
    static constexpr int kHeight = 50;

    WorldViewTest() : home(kWidth, kHeight) {
        progression_test::ResetProfileState();
        game::PlayerManager::ResetRunData();
        game::EnvironmentManager::ResetRotation();
        game::content::RegisterWorldContent();
    }
    ~WorldViewTest() override {
        // The world was given a pointer to the view, so it is dropped first, before the base
        // class's destructor runs.
        world.reset();
        game::EnvironmentManager::ResetRotation();
        progression_test::ResetProfileState();
    }

    // The view of the scene, its pools loaded for the environment.
    game::QWorldManager& View(game::Environment environment = game::Environment::Forest) {
        // The environment counts only on the call that makes the view; later calls return the
        // existing one whatever they pass. It is set before the pools load because that call takes
        // no environment.
        if (view == nullptr) {
            game::EnvironmentManager::Environment = environment;
            view = &MakeWith<game::QWorldManager>("WorldView");
            game::content::ConfigureWorldView(*view);
            view->LoadPoolsForEnvironment();
        }
        return *view;
    }
    game::QPlayer& Player() {
        if (player == nullptr) {
            player = &MakeWith<game::QPlayer>("Player");
        }
        return *player;
    }
    game::World& MakeWorld(int spawnX, int spawnY, std::vector<game::BlockGrid> rooms = {}) {
        std::vector<game::Map> maps;
        for (auto& room : rooms) {
            maps.emplace_back(std::move(room), 2, 2);
        }
        // The home grid is moved from here, so a second world needs a fresh grid assigned to home
        // after world.reset(). View() makes a forest view unless one exists already.
        world = std::make_unique<game::World>(&View(), game::Map(std::move(home), spawnX, spawnY), std::move(maps));
        return *world;
    }

    game::BlockData& Cell(int x, int y) { return world ? *world->GetBlockData(x, y) : home.At(x, y); }
    void Solid(int x, int y, int layers = 1, game::BlockType type = game::BlockType::Block) {
        Cell(x, y).SetSolidLayers(layers);
        Cell(x, y).SetType(type);
    }
    void FillSolid() {
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                Solid(x, y);
            }
        }
    }
    // Both lookups need the view to exist, so View or MakeWorld comes first.
    engine::GameObject* BlockAt(int x, int y) const { return view->InspectBlock(x, y); }
    engine::GameObject* ItemAt(int x, int y) const { return view->InspectItem(x, y); }

    game::BlockGrid home;
    game::QWorldManager* view = nullptr;
    game::QPlayer* player = nullptr;
    std::unique_ptr<game::World> world;
};

} // namespace worldview_test
