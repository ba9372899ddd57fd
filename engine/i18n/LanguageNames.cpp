#include "engine/i18n/LanguageNames.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::optional<std::string> StringMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

} // namespace

std::vector<LanguageNameEntry> ParseLanguageNames(std::string_view json, std::string_view sourceName) {
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error(Format("Language names {0}: not a JSON object; no names read", sourceName));
        return {};
    }
    const auto table = document.find("Table");
    if (table == document.end() || !table->is_array()) {
        Log::Error(Format("Language names {0}: no \"Table\" list; no names read", sourceName));
        return {};
    }
    std::vector<LanguageNameEntry> entries;
    for (const nlohmann::json& item : *table) {
        if (!item.is_object()) {
            Log::Warning(Format("Language names {0}: an entry that is not an object is skipped", sourceName));
            continue;
        }
        entries.push_back({StringMember(item, "LocalName"), StringMember(item, "LanguageCode"),
                           StringMember(item, "AltLanguageCode"), StringMember(item, "EnglishName")});
    }
    return entries;
}

} // namespace engine
