#include "game/framework/QPersistentObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

#include <map>

namespace game {
namespace {

// The surviving object of each name. Two copies of one name made in the same load would otherwise both
// count two and both remove themselves; the first one made stays instead.
std::map<std::string, engine::Ref<QPersistentObject>, std::less<>>& Primaries() {
    static std::map<std::string, engine::Ref<QPersistentObject>, std::less<>> primaries;
    return primaries;
}

int CountNamed(std::string_view name) {
    int count = 0;
    for (const QPersistentObject* object : engine::GameObject::FindObjectsOfType<QPersistentObject>()) {
        if (object->gameObject().name() == name) {
            ++count;
        }
    }
    return count;
}

} // namespace

void QPersistentObject::Awake() {
    const std::string& name = gameObject().name();
    auto& primary = Primaries()[name];
    if (primary && primary.Get() != this) {
        return; // an older one of this name lives on
    }
    isPrimary = true;
    primary = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void QPersistentObject::Start() {
    if (!isPrimary) {
        engine::Destroy(gameObject());
    }
}

void QPersistentObject::OnDestroy() {
    auto& primaries = Primaries();
    if (const auto it = primaries.find(gameObject().name());
        it != primaries.end() && it->second.Get() == this) {
        primaries.erase(it);
    }
}

void QPersistentObjectMaker::Awake() {
    if (CountNamed(NameToCheck + "(Clone)") == 0) {
        if (const auto source = engine::Resources::Load<engine::Template>("Prefabs/" + NameToCheck)) {
            engine::Instantiate(*source);
        }
    }
    engine::Destroy(gameObject());
}

} // namespace game
