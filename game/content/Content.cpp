#include "game/content/Content.h"

#include "game/content/HubContent.h"
#include "game/content/PlayerTemplates.h"
#include "game/content/WorldContent.h"
#include "game/content/feedback/FeedbackContent.h"
#include "game/content/scenes/SceneBuilders.h"

#include "engine/i18n/Localization.h"

#include <filesystem>

namespace game::content {

void RegisterContent() {
    RegisterWorldContent();
    RegisterFeedbackContent();
    RegisterPlayerTemplates();
    RegisterHubContent();
    RegisterPrefabs();
    RegisterScenes();
}

void LoadTerms() {
    engine::Localization::LoadFolder(std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "game/content/i18n");
}

} // namespace game::content
