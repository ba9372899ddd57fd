#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/EffectTemplates.h"
#include "game/content/feedback/GameSounds.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/feedback/QBackgroundForegroundManager.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/feedback/QTextSlammer.h"
#include "game/feedback/QZubAudioManager.h"

namespace game::content {

namespace {

constexpr int kVignetteOrder = 1;
constexpr int kBannerOrder = 40;
constexpr int kFlashOrder = 90;

void AddSoundAndEffects() {
    // Both load the picked environment's records when they start, after the world view has picked it,
    // and the pools stand before the player takes its shield.
    engine::GameObject& effects = engine::GameObject::Create("Effects");
    AssignGameplaySounds(effects.AddComponent<QZubAudioManager>());
    AssignEffectTemplates(effects.AddComponent<QEffectsPool>());
}

void AddScenery(engine::GameObject* cameraRig) {
    engine::GameObject& vignetteCanvas = MakeInterfaceCanvas("Vignette Canvas", kVignetteOrder);
    engine::Image& vignette = MakeFullScreenImage("Vignette", vignetteCanvas.transform(), engine::Color::White());
    vignette.SetRaycastTarget(false);
    vignette.gameObject().SetActive(false);
    // The scenery rides with the camera rig, so its layers start on the view wherever the world begins.
    engine::GameObject& scenery =
        engine::GameObject::Create("Scenery", cameraRig != nullptr ? &cameraRig->transform() : nullptr);
    scenery.AddComponent<QBackgroundForegroundManager>().vignetteSprite = vignette;
}

void AddScreenEffects() {
    engine::GameObject& bannerCanvas = MakeInterfaceCanvas("Banner Canvas", kBannerOrder);
    engine::Text& banner = MakeTermText("Banner", bannerCanvas.transform(), "-", 120);
    banner.gameObject().SetActive(false);
    bannerCanvas.AddComponent<QTextSlammer>().text = banner;

    engine::GameObject& flashCanvas = MakeInterfaceCanvas("Flash Canvas", kFlashOrder);
    engine::Image& flash = MakeFullScreenImage("Flash", flashCanvas.transform(), engine::Color::White());
    flash.SetRaycastTarget(false);
    flash.gameObject().SetActive(false);
    flashCanvas.AddComponent<QScreenFlasher>().flashImage = flash;
}

} // namespace

void AddEffects(GameplaySceneParts& parts) {
    AddSoundAndEffects();
    AddScenery(parts.cameraRig);
    AddScreenEffects();
}

} // namespace game::content
