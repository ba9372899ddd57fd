#include "game/services/LanguagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/QGenericConfirmOverlay.h"

namespace game {

// A question the busy popup refused hides this object, so the menu's next submit asks afresh.
void LanguagePopup::OnEnable() {
    engine::Ref<LanguagePopup> self = this;
    const bool asked = QGenericConfirmOverlay::SpawnConfirm(
        QuestionTerm, "",
        [self] {
            if (self) {
                self->Confirm();
            }
        },
        [self] {
            if (self) {
                self->Cancel();
            }
        },
        true);
    if (!asked) {
        engine::Log::Warning("Language popup: the confirm popup is busy; the question is dropped");
        StartRoutine(HideAfterActivation());
    }
}

// The engine refuses a deactivation while the activation is still under way.
engine::Routine LanguagePopup::HideAfterActivation() {
    co_await engine::EndOfFrame();
    gameObject().SetActive(false);
}

void LanguageConfirmOverlay::DoLanguageChange() {
    StartRoutine(WaitOneFrame());
}

engine::Routine LanguageConfirmOverlay::WaitOneFrame() {
    co_await engine::NextFrame();
}

void ForceArabicFix::OnLocalizeCallback() {
    [[maybe_unused]] const engine::Text* text = GetComponent<engine::Text>();
}

} // namespace game
