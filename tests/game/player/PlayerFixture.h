#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/content/PlayerTemplates.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"
#include "game/player/QTouchManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

constexpr float kFrame = 1.0f / 60.0f;

// A map drawn as text, top row first. '.' air, '#' a breakable block, 'X' an unbreakable block, 'C' a
// crate, 'K' a crystal of two layers, 'B' a brittle block, 'P' a phase block, 'O' a portal on a block,
// 'E' an elevator on a block.
inline game::Map MapOf(const std::vector<std::string>& rows, int spawnX, int spawnY) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    game::BlockGrid grid(width, height);
    for (int r = 0; r < height; ++r) {
        const int y = height - 1 - r;
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            game::BlockData& cell = grid.At(x, y);
            if (c == '.') {
                continue;
            }
            cell.SetSolidLayers(c == 'K' ? 2 : 1);
            cell.SetBreakable(c != 'X');
            if (c == 'C') {
                cell.SetType(game::BlockType::Crate);
            } else if (c == 'B') {
                cell.SetType(game::BlockType::BrittleBlock);
            } else if (c == 'P') {
                cell.SetType(game::BlockType::Phase);
            } else if (c == 'O') {
                cell.SetPortal();
            } else if (c == 'E') {
                cell.SetElevator();
            }
        }
    }
    return game::Map(std::move(grid), spawnX, spawnY);
}

// Puts the statics of the player, its input and the tutorial locks back to a new process's state.
inline void ResetPlayerStatics() {
    game::QTutorialManager::FreezeAll = false;
    game::QTutorialManager::FreezeAllButSlide = false;
    game::QTutorialManager::FreezeAllButSlam = false;
    game::QTutorialManager::HasReachedTutorialCheckpoint1 = false;
    game::QTutorialManager::HasReachedTutorialCheckpoint2 = false;
    game::QTutorialManager::HasReachedTutorialCheckpoint3 = false;
    game::QPlayer::InKeyRingOrElevatorPassPrompt = false;
    game::QInputManager::RawTouchHeld = false;
    game::QPortalManager::InTransition = false;
}

// A gameplay scene around a hand-made map: the routine runner, the game manager (lava far below), the
// camera and a player made from its template, standing unfrozen on the spawn cell.
class PlayerTest : public progression_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ResetPlayerStatics();
        game::World::MakePlayer = nullptr;
        Profile().HasFinishedTutorial = true;
        game::content::RegisterPlayerTemplates();
    }

    void TearDown() override {
        world.reset();
        ResetPlayerStatics();
        ProfileTest::TearDown();
    }

    // Builds the scene on the map; the first frame runs every start.
    void Build(const std::vector<std::string>& rows, int spawnX, int spawnY, std::vector<game::Map> rooms = {}) {
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<game::QRoutine>();
        manager = &managers.AddComponent<game::QGameManager>();
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        screen = &cameraObject.AddComponent<engine::Camera>();
        camera = &cameraObject.AddComponent<game::QCameraCreepAndFollow>();
        world = std::make_unique<game::World>(nullptr, MapOf(rows, spawnX, spawnY), std::move(rooms));
        const auto source = engine::Resources::Load<engine::Template>("PCs/Tuskar");
        player = engine::Instantiate(*source).GetComponent<game::QPlayer>();
        player->Initialize(spawnX, spawnY);
        camera->Initialize(&player->transform(), static_cast<unsigned>(spawnY));
        camera->RecenterCamera();
        app.Frame(kFrame);
        manager->LavaY = -100.0f;
        player->Frozen = false;
        Listen();
    }

    // Steps whole frames.
    void Step(int frames = 1) { app.RunFrames(frames, kFrame); }
    // Steps until the running action ends; the frames it took.
    int StepUntilIdle(int limit = 600) {
        int frames = 0;
        while (player->CurrentlyMoving() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
    // Steps until the given seconds of game time have passed since the last tap.
    void StepToProgress(float fraction, float duration = 0.3f) {
        while (engine::Time::time() - player->LastMoveTime() < fraction * duration - 1e-4f) {
            Step();
        }
    }

    game::BlockData& Cell(int x, int y) { return world->CurrentMap().Grid.At(x, y); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), line));
    }
    int CountPrefix(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    // Everything the player and the profile tell, one line each: "MoveStart 3,4", "ActionEnd 0", "Fall".
    std::vector<std::string> heard;

    engine::ScopedLogCapture log;
    engine::App app;
    std::unique_ptr<game::World> world;
    game::QGameManager* manager = nullptr;
    engine::Camera* screen = nullptr;
    game::QCameraCreepAndFollow* camera = nullptr;
    game::QPlayer* player = nullptr;

private:
    static std::string CellText(game::Vector2Int c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

    void Listen() {
        player->OnPlayerMoveStart.AddCallback(this, [this](game::Vector2Int c) { heard.push_back("MoveStart " + CellText(c)); });
        player->OnPlayerMoveEnd.AddCallback(this, [this](game::Vector2Int c) { heard.push_back("MoveEnd " + CellText(c)); });
        player->OnPlayerActionStart.AddCallback(
            this, [this](game::MoveType t) { heard.push_back("ActionStart " + std::to_string(static_cast<int>(t))); });
        player->OnPlayerActionEnd.AddCallback(
            this, [this](game::MoveType t) { heard.push_back("ActionEnd " + std::to_string(static_cast<int>(t))); });
        using P = game::PlayerManager;
        P::OnPlayerFall.AddCallback(this, [this] { heard.push_back("Fall"); });
        P::OnPlayerLand.AddCallback(this, [this] { heard.push_back("Land"); });
        P::OnPlayerSlide.AddCallback(this, [this] { heard.push_back("Slide"); });
        P::OnInkSlideEnd.AddCallback(this, [this] { heard.push_back("InkSlideEnd"); });
        P::OnCrystalBreak.AddCallback(this, [this] { heard.push_back("CrystalBreak"); });
        P::OnCrateBreak.AddCallback(this, [this] { heard.push_back("CrateBreak"); });
        P::OnBlockBreak.AddCallback(this, [this] { heard.push_back("BlockBreak"); });
        listening = true;
    }

    void Unlisten() {
        using P = game::PlayerManager;
        for (auto* event : {&P::OnPlayerFall, &P::OnPlayerLand, &P::OnPlayerSlide, &P::OnInkSlideEnd,
                            &P::OnCrystalBreak, &P::OnCrateBreak, &P::OnBlockBreak}) {
            event->RemoveAll(this);
        }
    }

    struct Unsubscriber {
        PlayerTest* test;
        ~Unsubscriber() {
            if (test->listening) {
                test->Unlisten();
            }
        }
    };
    bool listening = false;
    Unsubscriber unsubscriber{this};
};

inline constexpr int kJump = static_cast<int>(game::MoveType::Jump);
inline constexpr int kSlideKind = static_cast<int>(game::MoveType::Slide);
inline constexpr int kFallKind = static_cast<int>(game::MoveType::Fall);
inline constexpr int kFallInPlace = static_cast<int>(game::MoveType::FallInPlace);
inline constexpr int kPunch = static_cast<int>(game::MoveType::Punch);

} // namespace playertest
