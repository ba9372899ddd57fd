#include "game/framework/DebugReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/services/SkipScene.h"

namespace game {

void DebugReset::Awake() {
    engine::Destroy(gameObject());
}

void DebugReset::OnPressed() {
    engine::Store::Current().SetInt(SkipScene::SeenKey, 0);
    for (const int channel : {QZubAudioManager::mainMusicChannel, QZubAudioManager::secretMusicChannel}) {
        if (const auto music = QAudioManager::GetMusic(channel)) {
            music->Stop(MusicStopFade);
        }
    }
    engine::SceneManager::LoadScene("GDPR");
}

void DebugOnly::Awake() {
    engine::Destroy(gameObject());
}

void EditorOnly::Awake() {
    engine::Destroy(gameObject());
}

} // namespace game
