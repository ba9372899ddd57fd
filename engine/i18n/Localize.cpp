#include "engine/i18n/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizeTarget.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

namespace engine {

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    if (term_ == kNoTerm) {
        Show({});
        return;
    }
    OnLocalize();
}

void Localize::OnLocalize() {
    if (term_.empty() || term_ == kNoTerm) {
        return;
    }
    const std::vector<LocalizeParams*> holders = GetComponents<LocalizeParams>();
    const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        for (const LocalizeParams* holder : holders) {
            if (auto value = holder->GetParameterValue(name)) {
                return value;
            }
        }
        return std::nullopt;
    };
    Show(Localization::ApplyParameters(Localization::Translate(term_), lookup));
}

void Localize::Show(std::string text) {
    if (auto* target = GetComponent<LocalizeTarget>()) {
        target->SetLocalizedText(std::move(text));
    } else if (auto* mesh = GetComponent<TextMesh>()) {
        mesh->SetText(std::move(text));
    }
}

void Localize::OnEnable() {
    Localization::OnLanguageChanged().Add(this, &Localize::OnLocalize);
    OnLocalize();
}

void Localize::OnDisable() {
    Localization::OnLanguageChanged().Remove(this, &Localize::OnLocalize);
}

void LocalizeParams::SetParameterValue(std::string name, std::string value, bool localize) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    if (it == parameters_.end()) {
        parameters_.push_back({std::move(name), std::move(value), localize});
    } else {
        it->value = std::move(value);
        it->localize = localize;
    }
    for (Localize* localize : GetComponents<Localize>()) {
        if (localize->isActiveAndEnabled()) {
            localize->OnLocalize();
        }
    }
}

std::optional<std::string> LocalizeParams::GetParameterValue(std::string_view name) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            if (!parameter.localize) {
                return parameter.value;
            }
            // A value that is a known term shows its translation; any other value shows as it is.
            if (auto translated = Localization::TryTranslate(parameter.value)) {
                return translated;
            }
            const auto& languages = Localization::Languages();
            auto base = languages.empty()
                            ? std::nullopt
                            : Localization::TryTranslate(parameter.value, languages.front().name);
            return base ? *base : parameter.value;
        }
    }
    return std::nullopt;
}

std::string LocalizedString::Translate() const {
    return Localization::Translate(term);
}

} // namespace engine
