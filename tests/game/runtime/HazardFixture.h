/*
 * Sets up a scene where a test can launch incoming blocks at a hand-made map and watch them land.
 * Start builds the view, player and world and then the two managers, so Send and StandOn can be
 * used only after it. Deaths arrive through a static event and are kept in order in a list. The
 * destructor winds back static game state that would otherwise reach the next test.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/HazardContent.h"
#include "game/framework/KXTime.h"
#include "game/runtime/QIncomingBlock.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/runtime/QMineBlockManager.h"
#include "tests/game/runtime/WorldViewFixture.h"

#include <string>
#include <vector>

namespace hazard_test {

// The world view over a hand-made map with a bare player, the incoming-block manager and the mine manager.
class HazardTest : public worldview_test::WorldViewTest {
protected:
    HazardTest() {
        game::KXTime::RemoveAll();
        deaths.clear();
        game::PlayerManager::OnPlayerDeath.AddCallback(
            this, [this](game::DeathType type) { deaths.push_back(type); });
    }
    ~HazardTest() override {
        // The callback captures this fixture, so it has to leave the static event before the
        // object goes away.
        game::PlayerManager::OnPlayerDeath.RemoveAll(this);
        game::PlayerManager::currentMapHeight = 0;
        game::PlayerManager::World = 0;
        game::KXTime::RemoveAll();
    }

    // The world with the player standing on (px, py), and the managers started.
    void Start(int px, int py, game::Environment environment = game::Environment::Forest) {
        // StandOn needs both the player and the world, and the marker template is set before the
        // first frame runs the managers.
        View(environment);
        Player();
        MakeWorld(px, py);
        StandOn(px, py);
        mines = &MakeWith<game::QMineBlockManager>("Mines");
        incoming = &MakeWith<game::QIncomingBlockManager>("Incoming");
        incoming->reticuleTemplate = game::content::IncomingMarkerTemplate();
        Step();
    }
    void StandOn(int x, int y) { player->CurrentBlock = world->GetBlock(x, y); }

    // Side is -1 for left, 1 for right and 0 for a random draw. False means the launch was
    // refused.
    bool Send(int x, int y, game::BlockData record, bool hazard, int side = 1,
              game::QMineBlock* mine = nullptr) {
        return incoming->SetBlockInMotion({x, y}, std::move(record), hazard, side, mine);
    }
    static game::BlockData Record(game::BlockType type = game::BlockType::Block) {
        game::BlockData record;
        record.SetSolidLayers(1);
        record.SetType(type);
        return record;
    }
    static std::vector<game::QIncomingBlock*> Markers() {
        std::vector<game::QIncomingBlock*> live;
        for (game::QIncomingBlock* block : engine::GameObject::FindObjectsOfType<game::QIncomingBlock>()) {
            // An object without a record is not in use, so it is left out.
            if (block->IncomingBlockData() != nullptr) {
                live.push_back(block);
            }
        }
        return live;
    }
    // The flying copies: block objects drawn above the grid.
    static std::vector<engine::GameObject*> FlyingCopies() {
        std::vector<engine::GameObject*> found;
        for (engine::SpriteRenderer* sprite :
             engine::GameObject::FindObjectsOfType<engine::SpriteRenderer>()) {
            // The layer separates a copy from a block in the grid, and the name tests keep out
            // other effects.
            if (sprite->sortingLayerName() == "Effects" && sprite->sprite().starts_with("Zub2_W") &&
                sprite->sprite().find("_Block") != std::string::npos) {
                found.push_back(&sprite->gameObject());
            }
        }
        return found;
    }
    // Steps frames of 1/60 s until the seconds have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    game::QIncomingBlockManager* incoming = nullptr;
    game::QMineBlockManager* mines = nullptr;
    std::vector<game::DeathType> deaths;
};

} // namespace hazard_test
