#include "game/content/Content.h"

#include "game/content/feedback/FeedbackContent.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void RegisterContent() {
    RegisterFeedbackContent();
    RegisterPrefabs();
    RegisterScenes();
}

} // namespace game::content
