#include "game/ui/QBaseUI.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/feedback/QAudioManager.h"

namespace game {

namespace {

void LoadIfMissing(engine::AudioClipRef& clip, const char* path) {
    if (!clip) {
        clip = engine::Resources::Load<engine::AudioClip>(path);
    }
}

} // namespace

void QBaseUI::PlayUISfx(KXUISfx type) {
    constexpr float Volume = 0.5f;
    switch (type) {
    case KXUISfx::None:
        return;
    case KXUISfx::ButtonForward:
        QAudioManager::CreateAndPlaySfx(buttonFwd, Volume, 1.0f, 0.0);
        return;
    case KXUISfx::ButtonBackward:
        QAudioManager::CreateAndPlaySfx(buttonBkwd, Volume, 1.0f, 0.0);
        return;
    case KXUISfx::ButtonBigSound:
        break;
    }
    engine::Log::Error(engine::Format("PlayUISfx: the button sound {0} is out of range; nothing plays",
                                      static_cast<int>(type)));
}

void QBaseUI::assignUICamera(engine::Component& component, bool screenSpaceOverlay) {
    if (screenSpaceOverlay) {
        return;
    }
    auto* canvas = component.GetComponent<engine::Canvas>();
    if (canvas == nullptr) {
        return;
    }
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("UICamera")) {
        if (auto* camera = holder->GetComponent<engine::Camera>()) {
            canvas->SetWorldCamera(camera);
        }
    }
    canvas->SetRenderMode(canvas->worldCamera() != nullptr ? engine::CanvasRenderMode::ScreenSpaceCamera
                                                           : engine::CanvasRenderMode::ScreenSpaceOverlay);
}

void QBaseUI::Awake() {
    LoadIfMissing(buttonFwd, ButtonForwardPath);
    LoadIfMissing(buttonBkwd, ButtonBackwardPath);
}

} // namespace game
