#include "game/framework/QEmptySceneGarbageCollector.h"

#include "engine/core/Format.h"
#include "engine/core/GC.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/feedback/QScreenFade.h"
#include "game/progression/PlayerManager.h"

namespace game {

bool QEmptySceneGarbageCollector::Accept(const std::string& scene) {
    if (loading) {
        return false;
    }
    loading = true;
    nextScene = scene;
    return true;
}

// A switch whose fade was cut off would otherwise hold `loading` for ever and refuse every later switch.
void QEmptySceneGarbageCollector::Abandon() {
    engine::Log::Warning(engine::Format("The switch to \"{0}\" was abandoned: its fade was cut off", nextScene));
    loading = false;
    nextScene.clear();
}

bool QEmptySceneGarbageCollector::GoToScene(const std::string& scene) {
    if (!Accept(scene)) {
        return false;
    }
    engine::SceneManager::LoadScene(empty_clean_up);
    return true;
}

void QEmptySceneGarbageCollector::GoToScene(const std::string& scene, float fadeTime, bool showLoadingText,
                                            std::function<void()> fadedOutCallback) {
    if (!Accept(scene)) {
        return;
    }
    auto fadedOut = [callback = std::move(fadedOutCallback)] {
        if (callback) {
            callback();
        }
        engine::SceneManager::LoadScene(empty_clean_up);
    };
    QScreenFade::StartFadeToBlack(fadeTime, showLoadingText, std::move(fadedOut), 1.0f, Abandon);
}

void QEmptySceneGarbageCollector::Start() {
    loading = false;
    engine::Resources::UnloadUnusedAssets();
    PlayerManager::ResetEvents();
    engine::GC::Collect();
    engine::SceneManager::LoadSceneAsync(nextScene);
    nextScene.clear();
}

void ChangeScene::Start() {
    if (auto* label = GetComponentInChildren<engine::Text>()) {
        label->SetText(TargetScene);
    }
}

void ChangeScene::SwitchScene() {
    SwitchScene(TargetScene);
}

void ChangeScene::SwitchScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace game
