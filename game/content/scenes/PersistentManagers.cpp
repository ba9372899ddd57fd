#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QPersistentObject.h"

#include <memory>

namespace game::content {

namespace {

constexpr const char* DataLoaderName = "Data Loader";

} // namespace

void RegisterPrefabs() {
    engine::Resources::Register(std::string("Prefabs/") + DataLoaderName,
                                std::make_shared<engine::Template>(DataLoaderName, [](engine::GameObject& root) {
                                    root.AddComponent<QPersistentObject>();
                                    root.AddComponent<QDataLoader>();
                                }));
}

void AddPersistentManagers() {
    engine::GameObject::Create("Data Loader Maker").AddComponent<QPersistentObjectMaker>(DataLoaderName);
}

} // namespace game::content
