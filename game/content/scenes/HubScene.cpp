#include "engine/core/Color.h"
#include "game/content/scenes/PlainScreens.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildHubScene(engine::Scene&) {
    AddPersistentManagers();
    MakeScreenWithWayOn("Hub Screen", "Menus/Hub", engine::Color::FromBytes(60, 110, 70), "Menus/Play", "Gameplay", 0.5f);
}

} // namespace game::content
