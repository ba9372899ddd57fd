#include "game/content/Content.h"

#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void RegisterContent() {
    RegisterPrefabs();
    RegisterScenes();
}

} // namespace game::content
