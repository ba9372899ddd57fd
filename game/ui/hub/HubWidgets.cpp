/*
 * Wraps the steps by which hub pages change texts, buttons and images, so that callers need not
 * test each lookup. Helpers that take a pointer do nothing on null; those that take a reference
 * need an existing object and pass over components it lacks. Terms and plain words both go through
 * the text's Localize, which is added on first use.
 */
#include "game/ui/hub/HubWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game::hub {

namespace {

engine::Localize& LocalizeOf(engine::Text& text) {
    if (auto* localize = text.GetComponent<engine::Localize>()) {
        return *localize;
    }
    return text.gameObject().AddComponent<engine::Localize>();
}

} // namespace

void SetTerm(engine::Text* text, std::string_view term) {
    if (text != nullptr) {
        LocalizeOf(*text).SetTerm(std::string(term));
    }
}

void SetParameter(engine::Text* text, std::string_view name, std::string value, bool localize) {
    if (text == nullptr) {
        return;
    }
    // The parameters live on the text's own object and are created the first time one is set.
    auto* params = text->GetComponent<engine::LocalizeParams>();
    if (params == nullptr) {
        params = &text->gameObject().AddComponent<engine::LocalizeParams>();
    }
    params->SetParameterValue(std::string(name), std::move(value), localize);
}

void SetPlainText(engine::Text* text, std::string value) {
    if (text == nullptr) {
        return;
    }
    // The term is dropped before the words are written, so the Localize has no old term left to
    // put over them.
    LocalizeOf(*text).SetTerm(std::string(engine::Localize::kNoTerm));
    text->SetText(std::move(value));
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

engine::Text* FirstText(engine::GameObject& object) {
    // Gives null when there is no text under the object, which SetTerm and SetPlainText accept.
    return object.GetComponentInChildren<engine::Text>(true);
}

void SetTermOfEveryText(engine::GameObject& object, std::string_view term) {
    for (engine::Text* text : object.GetComponentsInChildren<engine::Text>(true)) {
        SetTerm(text, term);
    }
}

void SetColourOfEveryImage(engine::GameObject& object, const engine::Color& colour) {
    for (engine::Image* image : object.GetComponentsInChildren<engine::Image>(true)) {
        image->SetColor(colour);
    }
}

void SetInteractable(engine::GameObject& object, bool interactable) {
    // An object without a Button is left as it is.
    if (auto* button = object.GetComponent<engine::Button>()) {
        button->SetInteractable(interactable);
    }
}

engine::Image* OwnImage(engine::GameObject& object) {
    return object.GetComponent<engine::Image>();
}

} // namespace game::hub
