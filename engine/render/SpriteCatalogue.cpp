#include "engine/render/SpriteCatalogue.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <map>
#include <mutex>
#include <set>

namespace engine {

namespace {
struct Catalogue {
    std::mutex mutex;
    std::map<std::string, SpriteInfo, std::less<>> sprites;
    std::set<std::string, std::less<>> reported;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}
} // namespace

void SpriteCatalogue::Register(std::string name, const SpriteInfo& info) {
    Catalogue& c = TheCatalogue();
    const std::lock_guard lock(c.mutex);
    c.sprites.insert_or_assign(std::move(name), info);
}

bool SpriteCatalogue::Contains(std::string_view name) {
    Catalogue& c = TheCatalogue();
    const std::lock_guard lock(c.mutex);
    return c.sprites.find(name) != c.sprites.end();
}

SpriteInfo SpriteCatalogue::Get(std::string_view name) {
    Catalogue& c = TheCatalogue();
    const std::lock_guard lock(c.mutex);
    if (const auto it = c.sprites.find(name); it != c.sprites.end()) {
        return it->second;
    }
    if (c.reported.insert(std::string(name)).second) {
        Log::Warning(Format("Sprite \"{0}\" is not in the sprite catalogue; drawing a placeholder", name));
    }
    return Placeholder();
}

SpriteInfo SpriteCatalogue::Placeholder() {
    return SpriteInfo{{192, 192}, Color::Magenta(), SpriteShape::Label, true};
}

std::size_t SpriteCatalogue::Count() {
    Catalogue& c = TheCatalogue();
    const std::lock_guard lock(c.mutex);
    return c.sprites.size();
}

void SpriteCatalogue::Clear() {
    Catalogue& c = TheCatalogue();
    const std::lock_guard lock(c.mutex);
    c.sprites.clear();
    c.reported.clear();
}

} // namespace engine
