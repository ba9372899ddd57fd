#pragma once

#include <memory>

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Keeps the text on its object (an interface text or a world text) showing its term in the current
// language, with the parameters of the LocalizeParams on the same object filled in. It refreshes when it
// is enabled, when its term or a parameter changes and when the language changes. A term of "-" empties
// the text once and then leaves it to whoever sets it; an empty term leaves the text alone.
class Localize : public Component {
public:
    static constexpr std::string_view kNoTerm = "-";

    const std::string& term() const { return term_; }
    void SetTerm(std::string term);
    // Shows the term again.
    void OnLocalize();
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Localize>(*this); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(std::string text);
    std::string term_;
};

// The parameter values a localized text fills its "{[NAME]}" places with. A value may itself be a term,
// translated when the text is shown.
class LocalizeParams : public Component {
public:
    void SetParameterValue(std::string name, std::string value, bool localize = true);
    std::optional<std::string> GetParameterValue(std::string_view name) const;
    std::shared_ptr<Component> Clone() const override { return std::make_shared<LocalizeParams>(*this); }

private:
    struct Parameter {
        std::string name;
        std::string value;
        bool localize = true;
    };
    std::vector<Parameter> parameters_;
};

// A term held by a setting (an address, for example) with the options it is read with.
struct LocalizedString {
    std::string term;
    bool ignoreRightToLeft = false;
    bool convertNumbers = true;

    // The translation in the current language.
    std::string Translate() const;
};

} // namespace engine
