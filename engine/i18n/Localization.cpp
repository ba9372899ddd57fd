#include "engine/i18n/Localization.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/i18n/RightToLeft.h"

#include <set>

namespace engine {
namespace {

struct State {
    LanguageSource source;
    std::optional<std::size_t> current;
    std::set<std::string, std::less<>> reportedTerms;
    Event<> changed;
};

State& GetState() {
    static State state;
    return state;
}

std::optional<std::size_t> FirstEnabled(const LanguageSource& source) {
    const auto& languages = source.Languages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].enabled) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindByName(std::string_view name, bool includeDisabled) {
    const auto index = GetState().source.IndexOf(name);
    if (!index || (!includeDisabled && !GetState().source.Languages()[*index].enabled)) {
        return std::nullopt;
    }
    return index;
}

std::string_view WithoutRegion(std::string_view code) {
    const std::size_t cut = code.find_first_of("-_");
    return cut == std::string_view::npos ? code : code.substr(0, cut);
}

std::optional<std::size_t> FindByCode(std::string_view code, bool allowRegionDrop, bool includeDisabled) {
    const auto& languages = GetState().source.Languages();
    const auto find = [&](auto matches) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < languages.size(); ++i) {
            if ((includeDisabled || languages[i].enabled) && matches(languages[i].code)) {
                return i;
            }
        }
        return std::nullopt;
    };
    if (const auto exact = find([&](const std::string& c) { return c == code; })) {
        return exact;
    }
    if (!allowRegionDrop) {
        return std::nullopt;
    }
    const std::string_view base = WithoutRegion(code);
    if (const auto plain = find([&](const std::string& c) { return c == base; })) {
        return plain;
    }
    return find([&](const std::string& c) { return WithoutRegion(c) == base; });
}

bool MakeCurrent(std::size_t index) {
    State& state = GetState();
    if (state.current == index) {
        return true;
    }
    state.current = index;
    state.changed.Raise();
    return true;
}

const Language* CurrentEntry() {
    const State& state = GetState();
    return state.current ? &state.source.Languages()[*state.current] : nullptr;
}

} // namespace

void Localization::Install(LanguageSource source) {
    State& state = GetState();
    const std::string previous = CurrentLanguage();
    state.source = std::move(source);
    state.reportedTerms.clear();
    state.current = FindByName(previous, false);
    if (!state.current) {
        state.current = FirstEnabled(state.source);
    }
    state.changed.Raise();
}

void Localization::LoadFolder(const std::filesystem::path& folder) {
    Install(LoadLanguageFolder(folder));
}

void Localization::Reset() {
    State& state = GetState();
    state.source = LanguageSource{};
    state.current.reset();
    state.reportedTerms.clear();
    state.changed.Clear();
}

std::string Localization::Translate(std::string_view term, TranslateOptions options) {
    std::string text = Translate(term);
    if (!IsRightToLeft()) {
        return text;
    }
    if (options.convertNumbers) {
        text = ToArabicIndicDigits(text);
    }
    return options.fixRightToLeft ? FixRightToLeft(text) : text;
}

std::string Localization::Translate(std::string_view term) {
    State& state = GetState();
    if (state.current) {
        if (const std::string* text = state.source.Find(*state.current, term)) {
            return *text;
        }
    }
    if (const std::string* base = state.source.Find(0, term)) {
        return *base;
    }
    if (state.reportedTerms.insert(std::string(term)).second) {
        Log::Warning(Format("Localization: unknown term \"{0}\"", term));
    }
    return std::string(term);
}

std::optional<std::string> Localization::TryTranslate(std::string_view term, std::string_view languageName) {
    const auto index = GetState().source.IndexOf(languageName);
    if (!index) {
        return std::nullopt;
    }
    const std::string* text = GetState().source.Find(*index, term);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> Localization::TryTranslate(std::string_view term) {
    const State& state = GetState();
    if (!state.current) {
        return std::nullopt;
    }
    const std::string* text = state.source.Find(*state.current, term);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

const std::vector<Language>& Localization::Languages() {
    return GetState().source.Languages();
}

std::vector<std::string> Localization::LanguageNames(bool includeDisabled) {
    std::vector<std::string> names;
    for (const Language& language : Languages()) {
        if (includeDisabled || language.enabled) {
            names.push_back(language.name);
        }
    }
    return names;
}

std::string Localization::CodeOf(std::string_view languageName) {
    const auto index = GetState().source.IndexOf(languageName);
    return index ? Languages()[*index].code : std::string();
}

std::optional<std::string> Localization::LanguageForCode(std::string_view code, bool allowRegionDrop,
                                                         bool includeDisabled) {
    const auto index = FindByCode(code, allowRegionDrop, includeDisabled);
    return index ? std::optional<std::string>(Languages()[*index].name) : std::nullopt;
}

bool Localization::HasLanguage(std::string_view languageName, bool includeDisabled) {
    return FindByName(languageName, includeDisabled).has_value();
}

std::string Localization::CurrentLanguage() {
    const Language* language = CurrentEntry();
    return language ? language->name : std::string();
}

std::string Localization::CurrentLanguageCode() {
    const Language* language = CurrentEntry();
    return language ? language->code : std::string();
}

bool Localization::IsRightToLeft() {
    const Language* language = CurrentEntry();
    return language != nullptr && language->rightToLeft;
}

bool Localization::IsRightToLeft(std::string_view languageName) {
    const auto index = GetState().source.IndexOf(languageName);
    return index && Languages()[*index].rightToLeft;
}

bool Localization::SetLanguage(std::string_view languageName) {
    const auto index = FindByName(languageName, false);
    if (!index) {
        Log::Warning(Format("Localization: no enabled language \"{0}\"", languageName));
        return false;
    }
    return MakeCurrent(*index);
}

bool Localization::SetLanguageByCode(std::string_view code) {
    const auto index = FindByCode(code, true, false);
    if (!index) {
        Log::Warning(Format("Localization: no enabled language for the code \"{0}\"", code));
        return false;
    }
    return MakeCurrent(*index);
}

Event<>& Localization::OnLanguageChanged() {
    return GetState().changed;
}

std::string
Localization::ApplyParameters(std::string_view text,
                              const std::function<std::optional<std::string>(std::string_view)>& lookup) {
    constexpr std::string_view open = "{[";
    constexpr std::string_view close = "]}";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find(open, pos);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = text.find(close, start + open.size());
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view name = text.substr(start + open.size(), end - start - open.size());
        out.append(text.substr(pos, start - pos));
        if (const auto value = lookup ? lookup(name) : std::nullopt) {
            out += *value;
        } else {
            out.append(text.substr(start, end + close.size() - start));
        }
        pos = end + close.size();
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace engine
