#include "game/services/SkipScene.h"

#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/SaveLoadManager.h"

namespace game {

void SkipScene::Awake() {
    if (engine::Store::Current().GetInt(SeenKey, 0) != 1) {
        return;
    }
    OnSceneSkipped.Raise();
    if (!NextScene.empty()) {
        engine::SceneManager::LoadScene(NextScene);
    }
}

// Written through at once, so an acceptance survives an app killed right after it.
void GDPRFinished::OnGDPRScreenFinished() {
    engine::Store::Current().SetInt(SkipScene::SeenKey, 1);
    SaveLoadManager::PersistStore();
}

} // namespace game
