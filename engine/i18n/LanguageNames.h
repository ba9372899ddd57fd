#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One entry of a language-name list read from a JSON text resource: {"Table": [{"LocalName": ...,
// "LanguageCode": ..., "AltLanguageCode": ..., "EnglishName": ...}, ...]}. A member that is absent (or not a
// string) reads as none; members not listed are ignored.
struct LanguageNameEntry {
    std::optional<std::string> localName;
    std::optional<std::string> languageCode;
    std::optional<std::string> altLanguageCode;
    std::optional<std::string> englishName;
};

// Reads the list; text that is not such a JSON object gives an empty list and a log line naming `sourceName`.
std::vector<LanguageNameEntry> ParseLanguageNames(std::string_view json, std::string_view sourceName);

} // namespace engine
