/*
 * Opens the real hub scene for tests and gives them ways to move through it and look inside. SetUp
 * registers the prefabs, the hub content and the music clips; OpenHub then loads the scene, lets
 * the test change the profile and steps the first frame. Changes meant for the opening must be
 * made in that callback, because the hub reads the profile as it starts. Settle comes next where a
 * test is not about the opening itself.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/HubContent.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/hub/QHUBAreaUI.h"
#include "game/ui/hub/QHubTutorialOverlay.h"
#include "game/ui/ScreenFixture.h"

#include <functional>
#include <string>

namespace hub_test {

using game::PlayerManager;
using game::Shop;

// The real "Hub" scene over a profile each test shapes before the hub starts.
class HubTest : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::content::RegisterPrefabs();
        game::content::RegisterHubContent();
        // Registered under the names that the hub's music uses, so tests can recognise each source
        // by its clip.
        for (const char* music : {"hubIntro", "hubLoop", "hubAmbience"}) {
            RegisterClip(music, 1.0);
        }
    }

    // Loads the hub; `prepare` shapes the loaded profile before anything of the hub starts.
    void OpenHub(const std::function<void(PlayerManager&)>& prepare = {}) {
        engine::EventSystem::EnsureExists();
        LoadScene("Hub", game::content::BuildHubScene);
        // An empty function counts as false and is skipped, since calling it would throw; the hub
        // then starts with the profile as loaded.
        if (prepare) {
            prepare(PlayerManager::Instance());
        }
        Step();
    }

    // The opening scroll and the fade-in are over.
    void Settle() { StepRealSeconds(1.2f); }

    // The argument true includes inactive objects, so a closed popup is found as well. Finding a
    // part says nothing about its being visible; use Shown for that.
    template <class T> static T& Find() {
        T* found = engine::GameObject::FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static game::QHUBAreaUI& Hub() { return Find<game::QHUBAreaUI>(); }

    static std::string TermOf(const engine::Component* text) {
        const auto* localize = text != nullptr ? text->GetComponent<engine::Localize>() : nullptr;
        return localize != nullptr ? localize->term() : std::string("<none>");
    }
    static std::string ParameterOf(const engine::Component* text, const std::string& name) {
        const auto* params = text != nullptr ? text->GetComponent<engine::LocalizeParams>() : nullptr;
        const auto value = params != nullptr ? params->GetParameterValue(name) : std::nullopt;
        return value.value_or("<none>");
    }
    // Looks at the whole parent chain: a part that is switched on under a hidden parent does not
    // count as shown.
    static bool Shown(const engine::Component* part) { return part != nullptr && part->gameObject().activeInHierarchy(); }
    static bool Shown(const engine::GameObject* part) { return part != nullptr && part->activeInHierarchy(); }

    // Moves the hub to a page with its own buttons and waits out the page scroll.
    void GoToPage(Shop target) {
        // Moves one page per pass and relies on the enum order being the page order. Five pages
        // need at most four scrolls, so the guard is reached only if the hub refuses to move, and
        // the assertion then reports it. Each wait outlasts the lock on the page buttons.
        for (int guard = 0; guard < 5 && game::QHUBAreaUI::CurrentShop != target; ++guard) {
            if (static_cast<int>(target) < static_cast<int>(game::QHUBAreaUI::CurrentShop)) {
                Hub().ScrollUp();
            } else {
                Hub().ScrollDown();
            }
            StepRealSeconds(0.3f);
        }
        ASSERT_EQ(game::QHUBAreaUI::CurrentShop, target);
    }

    bool LeavingFor(const std::string& scene) const {
        // Both parts are needed, since the scene name alone does not say that a change is under
        // way.
        return game::QEmptySceneGarbageCollector::loading && game::QEmptySceneGarbageCollector::nextScene == scene;
    }
};

} // namespace hub_test
