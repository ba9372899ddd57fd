#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/AgentAction.h"
#include "game/creatures/AgentBehavior.h"
#include "game/creatures/QAgent.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"
#include "game/world/World.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace agent_test {

// A frame time whose sums are exact, so waits end on the frame the arithmetic says.
constexpr float kFrame = 1.0f / 64.0f;

// A map drawn as text, top row first: '.' air, '#' a block, 'E' a block with an elevator.
inline game::Map MapOf(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    game::BlockGrid grid(width, height);
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            if (c == '.') {
                continue;
            }
            game::BlockData& cell = grid.At(x, height - 1 - r);
            cell.SetSolidLayers(1);
            if (c == 'E') {
                cell.SetElevator();
            }
        }
    }
    return game::Map(std::move(grid), 0, 0);
}

// An agent of the base kind, which records what the random choice was allowed.
class BaseAgent : public game::QAgent {
public:
    std::shared_ptr<game::AgentBehavior> chooseRandomBehavior(bool allowIdle, bool allowMove, bool allowTurn) override {
        allowed = {allowIdle, allowMove, allowTurn};
        return QAgent::chooseRandomBehavior(allowIdle, allowMove, allowTurn);
    }
    struct Allowed {
        bool idle = false;
        bool move = false;
        bool turn = false;
    };
    std::optional<Allowed> allowed;
};

// A gameplay scene around a hand-made map: the routine runner, the enemy manager with the toad template, a
// still player (its own updates off) and a profile past the tutorial.
class AgentTest : public progression_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        game::QPortalManager::InTransition = false;
        Profile().HasFinishedTutorial = true;
        engine::GameObject::Create("Runner").AddComponent<game::QRoutine>();
    }
    void TearDown() override {
        world.reset();
        ProfileTest::TearDown();
    }

    game::World& Build(const std::vector<std::string>& rows) {
        world = std::make_unique<game::World>(nullptr, MapOf(rows), std::vector<game::Map>{});
        return *world;
    }
    // The manager; its start (which starts the spawn loop) runs at the next frame.
    game::QEnemyManager& Manager() {
        if (manager == nullptr) {
            manager = &engine::GameObject::Create("Enemies").AddComponent<game::QEnemyManager>();
            manager->groundEnemyTemplate = game::content::GroundEnemyTemplate();
        }
        return *manager;
    }
    game::QPlayer& PlayerAt(int x, int y) {
        if (player == nullptr) {
            player = &engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
            player->SetEnabled(false);
        }
        player->CurrentBlock = world != nullptr ? world->GetBlock(x, y) : game::Block();
        player->CurrentBlock.SetX(x);
        player->CurrentBlock.SetY(y);
        return *player;
    }
    // A toad made by the manager, facing as asked; its loop runs.
    game::QGroundEnemy& Toad(int x, int y, game::MoveDirection facing = game::MoveDirection::Right) {
        game::ScopedSharedRandom draw(game::SeededRandom::Scripted({facing == game::MoveDirection::Left ? 0.9 : 0.1}));
        return *Manager().SpawnEnemyAt(x, y);
    }
    BaseAgent& Base(int x, int y, game::MoveDirection facing = game::MoveDirection::Right) {
        auto& agent = engine::GameObject::Create("Agent").AddComponent<BaseAgent>();
        agent.Initialize(x, y, facing, 7);
        return agent;
    }

    void Step(int frames = 1) { app.RunFrames(frames, kFrame); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::ScopedLogCapture log;
    engine::App app;
    std::unique_ptr<game::World> world;
    game::QEnemyManager* manager = nullptr;
    game::QPlayer* player = nullptr;
};

} // namespace agent_test
