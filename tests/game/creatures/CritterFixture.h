#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/content/CreatureContent.h"
#include "game/content/feedback/EffectTemplates.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QSkeletonColorAdjustZub2.h"
#include "tests/game/creatures/AgentFixture.h"

#include <string>
#include <vector>

namespace agent_test {

// The agent scene with the critter manager and its ten templates, and an effects pool for the flashes.
class CritterTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        Build({"..............", "##############"});
        PlayerAt(0, 0); // followers hear the steps of the player that exists when they are made
        critters = &engine::GameObject::Create("Critters").AddComponent<game::QCritterManager>();
        critters->critterTemplates = game::content::CritterTemplates();
        effects = &engine::GameObject::Create("Effects").AddComponent<game::QEffectsPool>();
        game::content::RegisterEffectContent();
        game::content::AssignEffectTemplates(*effects);
        Step(); // the effects pool fills its pools when it starts
    }

    // A wild critter on the floor, facing as asked (a draw above one half faces left).
    game::QCritter& Wild(int x, game::MoveDirection facing = game::MoveDirection::Right) {
        game::ScopedSharedRandom draws(
            game::SeededRandom::Scripted({0.0, facing == game::MoveDirection::Left ? 0.9 : 0.1}));
        return *critters->SpawnCritterAt(x, 0);
    }
    game::QCritter& Follower(int x, int slot, game::Critter critter = game::Critter::Mantis,
                             game::MoveDirection facing = game::MoveDirection::Right) {
        return *game::QCritterManager::SpawnCritterFollowerAt(x, 0, facing, critter, slot);
    }
    // The player announces a step to the cell.
    void PlayerSteps(int x, int y) { PlayerAt(x, y).OnPlayerMoveStart.Raise(game::Vector2Int{x, y}); }

    static float Tint(const game::QCritter& critter) {
        return critter.GetComponentInChildren<game::QSkeletonColorAdjustZub2>()->color.r;
    }
    static int SortingOrder(const game::QCritter& critter) {
        return critter.GetComponentInChildren<engine::MeshRenderer>()->sortingOrder();
    }
    int IdleFlashes() const { return effects->PortalFlashPool->Count(); }

    game::QCritterManager* critters = nullptr;
    game::QEffectsPool* effects = nullptr;
};

} // namespace agent_test
