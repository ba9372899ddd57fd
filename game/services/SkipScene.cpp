#include "game/services/SkipScene.h"

#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"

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

void GDPRFinished::OnGDPRScreenFinished() {
    engine::Store::Current().SetInt(SkipScene::SeenKey, 1);
}

} // namespace game
