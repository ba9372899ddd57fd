#include "engine/core/Color.h"
#include "game/content/scenes/PlainScreens.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildTitleScene(engine::Scene&) {
    AddPersistentManagers();
    MakeScreenWithWayOn("Title Screen", "Menus/Title", engine::Color::FromBytes(36, 120, 200), "Menus/Play", "Gameplay", 0.2f);
}

} // namespace game::content
