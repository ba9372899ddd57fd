/*
 * Builds the agreement screen and lets code accept it without a touch. A press on the accept
 * button tells the finished component first and then loads the Splash scene. PressAgreementAccept
 * finds that button by its name and fires the same listeners, so both routes run the same code.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/services/JQPopupAgreementManager.h"
#include "game/services/SkipScene.h"

namespace game::content {

namespace {

constexpr const char* AcceptButtonName = "Accept Button";

void Accept(GDPRFinished& finished) {
    finished.OnGDPRScreenFinished();
    engine::SceneManager::LoadScene("Splash");
}

} // namespace

void BuildGdprScene(engine::Scene&) {
    AddPersistentManagers();
    AddPlatformServices();
    engine::GameObject& gate = engine::GameObject::Create("Agreement Gate");
    gate.AddComponent<SkipScene>();
    GDPRFinished& finished = gate.AddComponent<GDPRFinished>();

    engine::GameObject& screen = MakePlainScreen("Agreement Screen", "Menus/Agreement",
                                                 engine::Color::FromBytes(28, 36, 52));
    // The handler outlives this function, so it captures a Ref and tests it before use rather than
    // keeping the local reference.
    engine::Ref<GDPRFinished> accepting = &finished;
    MakeButton(AcceptButtonName, screen.transform(), "Menus/Accept", 0, -500, [accepting] {
        if (accepting) {
            Accept(*accepting);
        }
    });
    MakeButton("Terms Button", screen.transform(), "Menus/TermsOfUse", 0, 0, [] {
        JQPopupAgreementManager::ShowAgreementInWindow(JQPopupAgreementManager::Anchor::textBox_tou_a);
    });
    MakeButton("Privacy Button", screen.transform(), "Menus/PrivacyPolicy", 0, -200, [] {
        JQPopupAgreementManager::ShowAgreementInWindow(JQPopupAgreementManager::Anchor::textBox_priv_a);
    });
    AddAgreementViewer();
}

// Gives false when no object of that name is found or it has no Button. True means only that the
// listeners were invoked.
bool PressAgreementAccept() {
    auto* button = engine::GameObject::Find(AcceptButtonName);
    auto* accept = button != nullptr ? button->GetComponent<engine::Button>() : nullptr;
    if (accept == nullptr) {
        return false;
    }
    accept->onClick.Invoke();
    return true;
}

} // namespace game::content
