#include "engine/i18n/LanguageSource.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        if (next == 'n') {
            out += '\n';
        } else if (next == 't') {
            out += '\t';
        } else if (next == '\\') {
            out += '\\';
        } else {
            out += '\\';
            out += next;
        }
        ++i;
    }
    return out;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Lines end with LF, CR LF or a lone CR (as old editors write); a byte-order mark at the start is dropped.
// Lines that are not valid UTF-8 are logged with their number and skipped.
template <class Visit> void ForEachLine(std::string_view text, std::string_view sourceName, Visit visit) {
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        ++lineNumber;
        if (!IsValidUtf8(line)) {
            Log::Warning(Format("{0}:{1}: the line is not valid UTF-8; skipped", sourceName, lineNumber));
        } else {
            visit(line, lineNumber);
        }
        if (end == std::string_view::npos) {
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool Skippable(std::string_view line) {
    return line.empty() || line.front() == '#';
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

void ApplyFlags(std::string_view flags, Language& language, std::string_view sourceName,
                std::size_t lineNumber) {
    while (!flags.empty()) {
        const std::size_t comma = flags.find(',');
        const std::string_view flag = flags.substr(0, comma);
        if (flag == "rtl") {
            language.rightToLeft = true;
        } else if (flag == "disabled") {
            language.enabled = false;
        } else if (!flag.empty()) {
            Log::Warning(Format("{0}:{1}: unknown language flag \"{2}\"", sourceName, lineNumber, flag));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        flags.remove_prefix(comma + 1);
    }
}

} // namespace

std::size_t LanguageSource::AddLanguage(Language language) {
    if (const auto existing = IndexOf(language.name)) {
        return *existing;
    }
    languages_.push_back(std::move(language));
    tables_.emplace_back();
    return languages_.size() - 1;
}

void LanguageSource::SetText(std::size_t language, std::string term, std::string text) {
    if (language >= tables_.size()) {
        return;
    }
    tables_[language].insert_or_assign(std::move(term), std::move(text));
}

std::optional<std::size_t> LanguageSource::IndexOf(std::string_view languageName) const {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        if (languages_[i].name == languageName) {
            return i;
        }
    }
    return std::nullopt;
}

const std::string* LanguageSource::Find(std::size_t language, std::string_view term) const {
    if (language >= tables_.size()) {
        return nullptr;
    }
    const auto& table = tables_[language];
    const auto it = table.find(term);
    return it == table.end() ? nullptr : &it->second;
}

std::size_t LanguageSource::TermCount(std::size_t language) const {
    return language < tables_.size() ? tables_[language].size() : 0;
}

void ReadTermTable(std::string_view tsv, std::string_view sourceName, LanguageSource& source,
                   std::size_t language) {
    ForEachLine(tsv, sourceName, [&](std::string_view line, std::size_t lineNumber) {
        if (Skippable(line)) {
            return;
        }
        const auto fields = SplitTabs(line);
        const std::string_view written = fields[0];
        const std::string_view trimmed = Trim(written);
        if (fields.size() < 2 || trimmed.empty()) {
            Log::Warning(
                Format("{0}:{1}: a term line needs \"term<TAB>text\"; skipped", sourceName, lineNumber));
            return;
        }
        if (trimmed.size() != written.size()) {
            Log::Warning(Format("{0}:{1}: spaces around the term \"{2}\" are dropped", sourceName, lineNumber,
                                trimmed));
        }
        if (fields.size() > 2) {
            Log::Warning(Format("{0}:{1}: {2} extra columns after the text of \"{3}\" are ignored",
                                sourceName, lineNumber, fields.size() - 2, trimmed));
        }
        const std::string term(trimmed);
        if (source.Find(language, term) != nullptr) {
            Log::Warning(Format("{0}:{1}: term \"{2}\" appears again; the later text wins", sourceName,
                                lineNumber, term));
        }
        source.SetText(language, term, Unescape(fields[1]));
    });
}

LanguageSource LoadLanguageFolder(const std::filesystem::path& folder) {
    LanguageSource source;
    const std::filesystem::path listPath = folder / "languages.tsv";
    const auto list = ReadFile(listPath);
    if (!list) {
        Log::Error(Format("Localization: cannot read the language list {0}", listPath.string()));
        return source;
    }
    const std::string listName = listPath.string();
    ForEachLine(*list, listName, [&](std::string_view line, std::size_t lineNumber) {
        if (Skippable(line)) {
            return;
        }
        const auto fields = SplitTabs(line);
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
            Log::Warning(
                Format("{0}:{1}: a language line needs \"name<TAB>code\"; skipped", listName, lineNumber));
            return;
        }
        Language language{std::string(fields[0]), std::string(fields[1])};
        if (fields.size() > 2) {
            ApplyFlags(fields[2], language, listName, lineNumber);
        }
        source.AddLanguage(std::move(language));
    });
    for (std::size_t i = 0; i < source.Languages().size(); ++i) {
        const std::filesystem::path tablePath = folder / (source.Languages()[i].code + ".tsv");
        const auto table = ReadFile(tablePath);
        if (!table) {
            Log::Error(Format("Localization: cannot read the term table {0}", tablePath.string()));
            continue;
        }
        ReadTermTable(*table, tablePath.string(), source, i);
    }
    return source;
}

} // namespace engine
