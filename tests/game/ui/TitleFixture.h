#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOptionsAndSettingsOverlay.h"
#include "game/ui/QTitleUI.h"
#include "tests/game/ui/ScreenFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// The real "Title" scene with the English texts, the title music and a launcher that records the addresses
// it is asked to open.
class TitleTest : public ScreenTest {
protected:
    static constexpr float IntroTime = game::QTitleUI::fadeInTime + 2.0f + 1.0f;

    void SetUp() override {
        ScreenTest::SetUp();
        game::content::RegisterPrefabs();
        game::content::LoadTerms();
        engine::Resources::Register(game::content::LanguageNamesResource,
                                    std::make_shared<std::string>(R"({"Table": []})"));
        RegisterClip("titleIntro", 8.333333);
        RegisterClip("titleLoop", 8.0);
        engine::Screen::SetSize(1080, 1920);
        engine::Application::SetLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    void TearDown() override {
        engine::Application::SetLauncher(nullptr);
        engine::Application::ClearQuitRequest();
        engine::Screen::SetSize(1080, 1920);
        ScreenTest::TearDown();
    }

    void OpenTitle() { BuildScene("Title", game::content::BuildTitleScene); }
    // The fade, the logo's hold and the buttons' arrival are over.
    void OpenTitleAndWaitForIntro() {
        OpenTitle();
        StepRealSeconds(IntroTime);
    }

    static game::QTitleUI& Title() { return *engine::GameObject::FindObjectOfType<game::QTitleUI>(true); }
    static game::QOptionsAndSettingsOverlay& Options() { return *game::QOptionsAndSettingsOverlay::Instance; }
    static bool OptionsShowing() { return Options().gameObject().activeSelf(); }
    static bool PopupShowing() {
        const auto* popup = game::QGenericConfirmOverlay::Instance.Get();
        return popup != nullptr && popup->gameObject().activeSelf();
    }
    static std::string PopupHeader() { return game::QGenericConfirmOverlay::Instance->header->text(); }
    static bool LeavingFor(const std::string& scene) {
        return game::QEmptySceneGarbageCollector::loading &&
               game::QEmptySceneGarbageCollector::nextScene == scene;
    }
    // Called as a scene change starts: the screen goes black over that much real time, the loading text
    // coming up after it when asked.
    void ExpectFadeToBlack(float seconds, bool loadingText) {
        StepRealSeconds(seconds / 2);
        const game::QScreenFade* fade = game::QScreenFade::Instance.Get();
        ASSERT_NE(fade, nullptr);
        EXPECT_NEAR(fade->backing->color().a, 0.5f, 0.15f) << "half way";
        StepRealSeconds(seconds / 2 + 0.1f);
        EXPECT_EQ(fade->loadingText->color().a > 0.2f, loadingText) << "the loading text";
    }
    // The popup has come in and takes taps.
    void WaitForPopup() { StepRealSeconds(0.25f); }
    // The popup has gone again.
    void WaitForPopupToClose() { StepRealSeconds(0.35f); }

    std::vector<std::string> opened;
};

} // namespace ui_test
