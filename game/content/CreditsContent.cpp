#include "game/content/CreditsContent.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteCatalogue.h"
#include "game/ui/QCreditTextScroll.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace game::content {

namespace {

const std::filesystem::path CreditsFile = std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "game/content/text/credits.tsv";

void RegisterCreditsText() {
    std::ifstream in(CreditsFile, std::ios::binary);
    if (!in) {
        engine::Log::Error("The credits text cannot be read from " + CreditsFile.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    engine::Resources::Register(QCreditTextScroll::CreditsResource, std::make_shared<std::string>(text.str()));
}

// The logos' round parts; square parts are plain images. White, so each part's own colour shows.
void RegisterLogoShapes() {
    engine::SpriteCatalogue::Register(CreditsDiscSprite, {{100, 100}, engine::Color::White(), engine::SpriteShape::Circle});
}

} // namespace

void RegisterCreditsContent() {
    RegisterCreditsText();
    RegisterLogoShapes();
}

} // namespace game::content
