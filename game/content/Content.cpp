#include "game/content/Content.h"

#include "game/content/CreditsContent.h"
#include "game/content/HubContent.h"
#include "game/content/InterfaceContent.h"
#include "game/content/PlayerTemplates.h"
#include "game/content/WorldContent.h"
#include "game/content/feedback/FeedbackContent.h"
#include "game/content/scenes/SceneBuilders.h"

#include "engine/i18n/Localization.h"
#include "engine/platform/WebView.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace game::content {

namespace {

const std::filesystem::path ContentFolder = std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "game/content";

// The language menu's fallback names, as a text record.
void RegisterLanguageNames() {
    const std::filesystem::path file = ContentFolder / "i18n/LanguageNames.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("The language names cannot be read from " + file.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    engine::Resources::Register(LanguageNamesResource, std::make_shared<std::string>(text.str()));
}

} // namespace

void RegisterContent() {
    RegisterWorldContent();
    RegisterFeedbackContent();
    RegisterPlayerTemplates();
    RegisterHubContent();
    RegisterInterfaceContent();
    RegisterPrefabs();
    RegisterScenes();
    RegisterLanguageNames();
    RegisterCreditsContent();
    engine::WebView::SetStreamingAssetsFolder(ContentFolder / "StreamingAssets");
}

void LoadTerms() {
    engine::Localization::LoadFolder(ContentFolder / "i18n");
}

} // namespace game::content
