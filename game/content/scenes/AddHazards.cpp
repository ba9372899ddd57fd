#include "engine/core/GameObject.h"
#include "game/content/HazardContent.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/runtime/QMineBlockManager.h"
#include "game/runtime/QPhaseBlockManager.h"

namespace game::content {

// The managers of the blocks that fly in and of the hazard blocks.
void AddHazards(GameplaySceneParts&) {
    engine::GameObject& host = engine::GameObject::Create("Hazards");
    host.AddComponent<QIncomingBlockManager>().reticuleTemplate = IncomingMarkerTemplate();
    host.AddComponent<QMineBlockManager>();
    host.AddComponent<QPhaseBlockManager>();
}

} // namespace game::content
