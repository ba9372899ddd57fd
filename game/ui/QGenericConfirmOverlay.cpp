/*
 * Serves questions and notices from a single scene popup through static calls that return whether
 * the request was taken. Each call fetches the popup through Live and hands its texts and actions
 * to Open, which binds both buttons to one shared record. A press goes to Answer, which runs the
 * matching action and then lets cleanUpRefs animate the popup out. The object's active flag is the
 * busy lock: Open refuses while it is set, and it is cleared only when the closing animation
 * completes. Start clears it for the first time, so requests made before that are refused too.
 */
#include "game/ui/QGenericConfirmOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>

namespace game {

namespace {

engine::RectTransform& RectOf(engine::Component& component) {
    return engine::EnsureRectTransform(component.gameObject());
}

// Sets a text by term when localize, else shows it as it stands under the no-term mark.
void SetLabel(engine::Text& text, std::string_view label, bool localize) {
    auto* localizer = text.GetComponent<engine::Localize>();
    if (localize) {
        // With a localizer only the term is set and the text is left to it; without one the term
        // itself is shown as raw text.
        if (localizer != nullptr) {
            localizer->SetTerm(std::string(label));
        } else {
            text.SetText(std::string(label));
        }
        return;
    }
    // The term is taken off before the literal is written, so the literal is the last thing put
    // into the text.
    if (localizer != nullptr) {
        localizer->SetTerm(std::string(engine::Localize::kNoTerm));
    }
    text.SetText(std::string(label));
}

} // namespace

QGenericConfirmOverlay* QGenericConfirmOverlay::Live() {
    QGenericConfirmOverlay* popup = Instance.Get();
    if (popup == nullptr) {
        engine::Log::Error("QGenericConfirmOverlay: no popup in this scene; the request is dropped");
        return nullptr;
    }
    // The other methods on the opening path dereference these four without a test of their own, so
    // a popup with one missing must be turned away here.
    if (!popup->header || !popup->body || !popup->confirm || !popup->cancel) {
        engine::Log::Error("QGenericConfirmOverlay: the popup lacks a text or a button; the request is dropped");
        return nullptr;
    }
    return popup;
}

bool QGenericConfirmOverlay::SpawnConfirm(std::string_view header, std::string_view body,
                                          std::function<void()> onConfirm, std::function<void()> onCancel,
                                          bool localize, std::vector<std::string> headerParams) {
    QGenericConfirmOverlay* popup = Live();
    return popup != nullptr &&
           popup->Open(header, body, std::move(onConfirm), std::move(onCancel), localize, headerParams);
}

bool QGenericConfirmOverlay::SpawnConfirm(std::string_view header, std::string_view body,
                                          std::string_view confirmText, std::string_view cancelText,
                                          std::function<void()> onConfirm, std::function<void()> onCancel,
                                          bool localize) {
    QGenericConfirmOverlay* popup = Live();
    if (popup == nullptr || !popup->Open(header, body, std::move(onConfirm), std::move(onCancel), localize, {})) {
        return false;
    }
    // Custom labels go on after Open, because Open ends by writing the yes and no labels on both
    // buttons and would overwrite them.
    setTextForButton(*popup->confirm, confirmText, localize);
    setTextForButton(*popup->cancel, cancelText, localize);
    return true;
}

bool QGenericConfirmOverlay::SpawnNoticeOverlay(std::string_view header, std::string_view body,
                                                std::function<void()> onClose, bool localize) {
    QGenericConfirmOverlay* popup = Live();
    // onClose takes the confirm slot and the cancel slot stays empty. The hidden cancel button
    // still has its listener, so the back key closes the notice through it with no action to run.
    if (popup == nullptr || !popup->Open(header, body, std::move(onClose), {}, localize, {})) {
        return false;
    }
    popup->ShowAlone(*popup->confirm, *popup->cancel, localize);
    return true;
}

bool QGenericConfirmOverlay::SpawnErrorNoticeOverlay(std::string_view header, std::string_view body,
                                                     std::function<void()> onClose, bool localize,
                                                     std::vector<std::string> headerParams) {
    QGenericConfirmOverlay* popup = Live();
    // The slots are the other way round from the plain notice: onClose sits in the cancel slot,
    // which both the visible button and the back key reach.
    if (popup == nullptr || !popup->Open(header, body, {}, std::move(onClose), localize, headerParams)) {
        return false;
    }
    popup->ShowAlone(*popup->cancel, *popup->confirm, localize);
    return true;
}

bool QGenericConfirmOverlay::Open(std::string_view headerText, std::string_view bodyText,
                                  std::function<void()> onConfirm, std::function<void()> onCancel, bool localize,
                                  const std::vector<std::string>& headerParams) {
    // Active from the opening until its close completes, so the close refuses too.
    if (gameObject().activeSelf()) {
        return false;
    }
    confirm->gameObject().SetActive(true);
    cancel->gameObject().SetActive(true);
    // Positions are read before ShowAlone can centre a button, so the close has the two-button
    // layout to return to.
    confirmOriginalPos = RectOf(*confirm).anchoredPosition();
    cancelOriginalPos = RectOf(*cancel).anchoredPosition();
    gameObject().SetActive(true);
    animateInScale();
    SetTexts(headerText, bodyText, localize, headerParams);

    // Both listeners hold the same record, so a press of one button is seen by the other. No
    // member refers to it, so one opening's actions cannot be mixed up with the next one's.
    auto opening = std::make_shared<Opening>();
    opening->onConfirm = std::move(onConfirm);
    opening->onCancel = std::move(onCancel);
    engine::Ref<QGenericConfirmOverlay> self = this;
    confirm->onClick.AddListener([self, opening] {
        if (self) {
            self->Answer(*opening, true);
        }
    });
    cancel->gameObject().SetActive(true);
    cancel->onClick.AddListener([self, opening] {
        if (self) {
            self->Answer(*opening, false);
        }
    });
    // Default labels are written at each opening, which also replaces custom or OK labels left by
    // the previous one.
    setTextForButton(*confirm, localize ? "Menus/Yes" : "YES", localize);
    setTextForButton(*cancel, localize ? "Menus/No" : "NO", localize);
    return true;
}

void QGenericConfirmOverlay::SetTexts(std::string_view headerText, std::string_view bodyText, bool localize,
                                      const std::vector<std::string>& headerParams) {
    if (!localize) {
        header->SetText(std::string(headerText));
        body->SetText(std::string(bodyText));
        return;
    }
    if (auto* params = header->GetComponent<engine::LocalizeParams>()) {
        // Parameter names are the positions in the list: values {"5", "coins"} become "0" = "5"
        // and "1" = "coins". They are set before the term so that they are in place when it is
        // applied.
        for (std::size_t i = 0; i < headerParams.size(); ++i) {
            params->SetParameterValue(std::to_string(i), headerParams[i], false);
        }
    } else if (!headerParams.empty()) {
        engine::Log::Warning("QGenericConfirmOverlay: the header has no parameters; its values are left out");
    }
    SetLabel(*header, headerText, true);
    // An empty body goes through the plain-text path, which also takes off the term of an earlier
    // opening; an empty string is not used as a term.
    if (bodyText.empty()) {
        SetLabel(*body, "", false);
    } else {
        SetLabel(*body, bodyText, true);
    }
}

void QGenericConfirmOverlay::Answer(Opening& opening, bool confirmed) {
    // The flag is set before the action runs, so an action that itself triggers either button, for
    // instance through the back key, comes back here and returns instead of running again.
    if (opening.confirmCalled || opening.cancelCalled) {
        return;
    }
    // The action runs while the popup still shows, so a request made from inside it is refused.
    if (confirmed) {
        opening.confirmCalled = true;
        if (opening.onConfirm) {
            opening.onConfirm();
        }
        PlayUISfx(KXUISfx::ButtonForward);
    } else {
        opening.cancelCalled = true;
        if (opening.onCancel) {
            opening.onCancel();
        }
        PlayUISfx(KXUISfx::ButtonBackward);
    }
    cleanUpRefs();
}

// Starts the closing animation and unbinds the buttons at once, so presses during the animation do
// nothing. The object stays active until the callback, which is what keeps Open refusing in the
// meantime.
void QGenericConfirmOverlay::cleanUpRefs() {
    engine::Ref<QGenericConfirmOverlay> self = this;
    animateOutScale().OnComplete([self] {
        if (!self || !self->confirm || !self->cancel) {
            return;
        }
        // Without this the next Open would record the centred place as the original one. A confirm
        // button at x = -120 that a notice moved to 0 goes back to -120 here.
        RectOf(*self->confirm).SetAnchoredPosition(self->confirmOriginalPos);
        RectOf(*self->cancel).SetAnchoredPosition(self->cancelOriginalPos);
        self->gameObject().SetActive(false);
    });
    confirm->onClick.RemoveAllListeners();
    cancel->onClick.RemoveAllListeners();
}

void QGenericConfirmOverlay::ShowAlone(engine::Button& shown, engine::Button& hidden, bool localize) {
    hidden.gameObject().SetActive(false);
    shown.gameObject().SetActive(true);
    engine::RectTransform& rect = RectOf(shown);
    // Only x is changed, so the lone button is centred on its anchor and keeps its height in the
    // layout.
    rect.SetAnchoredPosition({0, rect.anchoredPosition().y});
    setTextForButton(shown, localize ? "Menus/OK" : "OK", localize);
}

void QGenericConfirmOverlay::setTextForButton(engine::Button& button, std::string_view label, bool localize) {
    for (engine::Text* text : button.GetComponentsInChildren<engine::Text>(true)) {
        SetLabel(*text, label, localize);
    }
}

void QGenericConfirmOverlay::Awake() {
    // Published in Awake, while the object is hidden only in Start, after the base class has
    // finished its own start.
    Instance = this;
    QBaseOverlay::Awake();
}

void QGenericConfirmOverlay::Start() {
    QBaseOverlay::Start();
    gameObject().SetActive(false);
}

void QGenericConfirmOverlay::OnDestroy() {
    // A later popup may already have published itself in its Awake; its reference must survive the
    // end of this one.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void QGenericConfirmOverlay::onEscape() {
    if (cancel) {
        // The listeners run even when the cancel button is hidden, which the notices rely on. Once
        // an answer has removed them, this does nothing.
        cancel->onClick.Invoke();
    }
}

} // namespace game
