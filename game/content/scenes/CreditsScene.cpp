#include "engine/core/Color.h"
#include "game/content/scenes/PlainScreens.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildCreditsScene(engine::Scene&) {
    AddPersistentManagers();
    MakeScreenWithWayOn("Credits Screen", "Menus/Credits", engine::Color::FromBytes(50, 40, 80), "Menus/Back", "Title", 0.5f);
}

} // namespace game::content
