#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <functional>

namespace game {

// The language-change question: each enabling of its object asks the shared confirm popup once.
class LanguagePopup : public engine::Component {
public:
    static constexpr const char* QuestionTerm = "HQO/LanguageChangeBody";

    engine::Event<> OnConfirm;
    engine::Event<> OnCancel;

    void Confirm() { OnConfirm.Raise(); }
    void Cancel() { OnCancel.Raise(); }

    void OnEnable() override;

private:
    engine::Routine HideAfterActivation();
};

// Scene pieces that carry no behaviour of their own.
class LanguageConfirmOverlay : public engine::Component {
public:
    // Never raised.
    std::function<void()> OnLanguageChange;
    void DoLanguageChange();
    void CloseWidget() {}

private:
    engine::Routine WaitOneFrame();
};

class ForceArabicFix : public engine::Component {
public:
    // Looks for a text on its object and changes nothing; nothing subscribes it.
    void OnLocalizeCallback();
};

class LanguageCyclerRunner : public engine::Component {};

} // namespace game
