#include "game/framework/SingletonScriptGenerator.h"

#include <string>

namespace game {

engine::GameObject& SingletonScriptGenerator::Host() {
    if (engine::GameObject* found = engine::GameObject::FindWithTag(HostTag)) {
        return *found;
    }
    engine::GameObject& host = engine::GameObject::Create(std::string(HostTag));
    host.SetTag(std::string(HostTag));
    return host;
}

} // namespace game
