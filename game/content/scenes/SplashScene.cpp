#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QBootupFlowManager.h"
#include "game/framework/QRoutine.h"

namespace game::content {

namespace {

constexpr const char* BootVideo = "Video/PublisherIntro.mp4";

// A still screen of the boot sequence, hidden until its state begins.
engine::GameObject& MakeStill(engine::Transform& parent, const std::string& name, const std::string& term,
                              const engine::Color& backdrop) {
    engine::GameObject& still = engine::GameObject::Create(name, &parent);
    // Fills the canvas, so its caption has the screen's width to lay out in.
    engine::RectTransform& area = engine::EnsureRectTransform(still);
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    MakeFullScreenImage("Backdrop", still.transform(), backdrop);
    MakeTermText("Caption", still.transform(), term, 80);
    still.SetActive(false);
    return still;
}

// The audio service on a bare host of its own, so that it exists before any gameplay scene and no scene
// component ever rides on the host that survives every load.
void AddAudioService() {
    if (QAudioManager::RawInstance() != nullptr) {
        return;
    }
    engine::GameObject& host = engine::GameObject::Create("Audio Service");
    host.AddComponent<QAudioManager>();
    engine::SceneManager::DontDestroyOnLoad(host);
}

} // namespace

void BuildSplashScene(engine::Scene&) {
    AddPersistentManagers();
    AddAudioService();
    engine::GameObject& managers = engine::GameObject::Create("Boot Managers");
    managers.AddComponent<QRoutine>();
    managers.AddComponent<QAppInit>();
    QBootupFlowManager& flow = managers.AddComponent<QBootupFlowManager>();

    engine::GameObject& canvas = MakeScreenCanvas("Splash Canvas", 10);
    flow.KXSplash = &MakeStill(canvas.transform(), "KXSplash", "Menus/MakerLogo", engine::Color::FromBytes(250, 245, 235));
    flow.WYRSplash =
        &MakeStill(canvas.transform(), "WYRSplash", "Menus/StudioLogo", engine::Color::FromBytes(30, 30, 40));
    flow.AdDisclaimer =
        &MakeStill(canvas.transform(), "AdDisclaimer", "Menus/AdDisclaimer", engine::Color::FromBytes(20, 60, 90));
    engine::Ref<QBootupFlowManager> skipping = &flow;
    flow.SkipButton = &MakeButton("Skip Button", canvas.transform(), "Menus/Skip", 300, -800, [skipping] {
                           if (skipping) {
                               skipping->SkipToNext();
                           }
                       }).gameObject();

    QJQMoviePlayerCallback& video = engine::GameObject::Create("Boot Video").AddComponent<QJQMoviePlayerCallback>();
    video.SetMovieFile(BootVideo);
    video.BFManager = &flow;
}

} // namespace game::content
