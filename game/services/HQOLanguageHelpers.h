#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The studio's language codes beside the localization codes, and English names beside the latter.
class HQOLanguageHelpers {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // (studio code, localization code), in table order.
    static const Pairs& KXToLoc();
    // (English name, localization code); the name of Portuguese is spelled as the table always had it.
    static const Pairs& RVToLoc();

    // Exact, case-sensitive matches; none when no pair matches.
    static std::optional<std::string> ConvertLocLangCodeToKXLangCode(std::string_view langCode);
    static std::optional<std::string> ConvertKXLangCodeToLocLangCode(std::string_view langCode);
};

} // namespace game
