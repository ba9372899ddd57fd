#pragma once

#include "engine/core/Event.h"
#include "engine/i18n/LanguageSource.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a translation is prepared for the screen. Both act only while the current language is right to left:
// fixRightToLeft reorders each line for a renderer that lays text out left to right (see FixRightToLeft),
// convertNumbers writes the digits as the language's own (Arabic-Indic) digits.
struct TranslateOptions {
    bool fixRightToLeft = false;
    bool convertNumbers = false;
};

// The localization package: every visible text is a term ("Group/Name") translated in the current language.
// One package serves the whole app; it lives on the main thread.
class Localization {
public:
    // Replaces the data. The current language is kept when the new data still has it enabled, otherwise
    // it becomes the first enabled language. Raises the change notice.
    static void Install(LanguageSource source);
    // Loads a folder (see LoadLanguageFolder) and installs it.
    static void LoadFolder(const std::filesystem::path& folder);
    // Empties the package: no language, no term, no subscriber. For tests and shutdown.
    static void Reset();

    // The text of a term in the current language, else in the base language; an unknown term shows the
    // term itself and is logged once.
    static std::string Translate(std::string_view term);
    static std::string Translate(std::string_view term, TranslateOptions options);
    // The text of a term in the named language only; none when that language lacks it.
    static std::optional<std::string> TryTranslate(std::string_view term, std::string_view languageName);
    // The text of a term in the current language only (the "found" test).
    static std::optional<std::string> TryTranslate(std::string_view term);

    static const std::vector<Language>& Languages();
    // Names of the languages, in the data's order; disabled ones only when asked.
    static std::vector<std::string> LanguageNames(bool includeDisabled = false);
    // The code of a language by name; empty when unknown.
    static std::string CodeOf(std::string_view languageName);
    // The language with this code: the exact code, or with `allowRegionDrop` also the code without its
    // region ("pt-BR" finds "pt"). Disabled languages are skipped unless asked.
    static std::optional<std::string> LanguageForCode(std::string_view code, bool allowRegionDrop = false,
                                                      bool includeDisabled = false);
    // Whether the data has this language (by name), enabled unless `includeDisabled`.
    static bool HasLanguage(std::string_view languageName, bool includeDisabled = false);

    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    static bool IsRightToLeft();
    static bool IsRightToLeft(std::string_view languageName);

    // Sets the current language by name; false (and a log line) when it is unknown or disabled.
    static bool SetLanguage(std::string_view languageName);
    // Sets the current language by code: the exact code first, then the code without its region, skipping
    // disabled languages; false (and a log line) when nothing matches. The notice is raised on a change.
    static bool SetLanguageByCode(std::string_view code);

    // Raised on the main thread whenever the current language or the data changes.
    static Event<>& OnLanguageChanged();

    // Fills every "{[NAME]}" of `text` with lookup(NAME); a name the lookup does not know stays as written.
    static std::string
    ApplyParameters(std::string_view text,
                    const std::function<std::optional<std::string>(std::string_view)>& lookup);
};

} // namespace engine
