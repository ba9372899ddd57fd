/*
 * Converts between two sets of language codes by searching one fixed table in either direction.
 */
#include "game/services/HQOLanguageHelpers.h"

namespace game {

// Built on the first call and then shared. Each code appears once in its column, so a conversion
// there and back returns the starting code; a duplicate would make the first pair win.
const HQOLanguageHelpers::Pairs& HQOLanguageHelpers::KXToLoc() {
    static const Pairs pairs = {
        {"ENG", "en"}, {"FRE", "fr"}, {"SPA", "es"}, {"BUL", "bg"}, {"DAN", "da"},
        {"DUT", "nl"}, {"GER", "de"}, {"HUN", "hu"}, {"ITA", "it"}, {"NOR", "nb"},
        {"POL", "pl"}, {"RON", "ro"}, {"RUS", "ru"}, {"SWE", "sv"}, {"ARB", "ar"},
        {"POR", "pt"}, {"TUR", "tr"}, {"POR-BRA", "pt-BR"}, {"SPA-LAM", "es-US"},
    };
    return pairs;
}

// Neither converter below reads this table.
const HQOLanguageHelpers::Pairs& HQOLanguageHelpers::RVToLoc() {
    static const Pairs pairs = {
        {"English", "en"}, {"French", "fr"},    {"Spanish", "es"},   {"Bulgarian", "bg"}, {"Danish", "da"},
        {"Dutch", "nl"},   {"German", "de"},    {"Hungarian", "hu"}, {"Italian", "it"},   {"Norwegian", "nb"},
        {"Polish", "pl"},  {"Romanian", "ro"},  {"Russian", "ru"},   {"Swedish", "sv"},   {"Arabic", "ar"},
        {"Portugese", "pt"}, {"Turkish", "tr"},
    };
    return pairs;
}

// Regional codes need their own pair: "pt-BR" gives "POR-BRA" and "pt" gives "POR", while "en-US"
// gives none.
std::optional<std::string> HQOLanguageHelpers::ConvertLocLangCodeToKXLangCode(std::string_view langCode) {
    for (const auto& [studio, loc] : KXToLoc()) {
        if (loc == langCode) {
            return studio;
        }
    }
    return std::nullopt;
}

// The same search by the first column: "SPA-LAM" gives "es-US".
std::optional<std::string> HQOLanguageHelpers::ConvertKXLangCodeToLocLangCode(std::string_view langCode) {
    for (const auto& [studio, loc] : KXToLoc()) {
        if (studio == langCode) {
            return loc;
        }
    }
    return std::nullopt;
}

} // namespace game
