#include "game/content/Content.h"

#include "game/content/PlayerTemplates.h"
#include "game/content/WorldContent.h"
#include "game/content/feedback/FeedbackContent.h"
#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void RegisterContent() {
    RegisterWorldContent();
    RegisterFeedbackContent();
    RegisterPlayerTemplates();
    RegisterPrefabs();
    RegisterScenes();
}

} // namespace game::content
