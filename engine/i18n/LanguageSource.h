#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One language of the localization data: its name (as the game lists it), its code ("en", "pt-BR"),
// whether it may be chosen and whether it is written right to left.
struct Language {
    std::string name;
    std::string code;
    bool enabled = true;
    bool rightToLeft = false;
};

// The languages and, per language, the table of term → text. The first language is the base: a term
// missing from another language shows the base text.
class LanguageSource {
public:
    // Adds a language, or returns the index of the one already known by that name.
    std::size_t AddLanguage(Language language);
    void SetText(std::size_t language, std::string term, std::string text);

    const std::vector<Language>& Languages() const { return languages_; }
    std::optional<std::size_t> IndexOf(std::string_view languageName) const;
    // The text of a term in one language, without any fallback.
    const std::string* Find(std::size_t language, std::string_view term) const;
    std::size_t TermCount(std::size_t language) const;

private:
    std::vector<Language> languages_;
    std::vector<std::map<std::string, std::string, std::less<>>> tables_;
};

// Reads the term table of one language: one "term<TAB>text" per line. In the text, "\n", "\t" and "\\"
// stand for a line break, a tab and a backslash. Blank lines and lines starting with "#" are skipped; a line
// without a tab is skipped with a warning. `sourceName` names the table in log lines.
void ReadTermTable(std::string_view tsv, std::string_view sourceName, LanguageSource& source,
                   std::size_t language);

// Reads a folder of localization data: "languages.tsv" lists one "name<TAB>code[<TAB>flags]" per line
// (flags, comma separated: "rtl", "disabled"), and "<code>.tsv" holds each language's terms. A missing or
// unreadable file logs an error and leaves that part empty.
LanguageSource LoadLanguageFolder(const std::filesystem::path& folder);

} // namespace engine
