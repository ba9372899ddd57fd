#include "engine/platform/WebViewBackend.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/WebView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

void AppendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x110000) {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Decodes the entity at the start of `text` ("&amp;..."); returns the characters used, 0 when it is none.
std::size_t DecodeEntity(std::string_view text, std::string& out) {
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos || end > 10) {
        return 0;
    }
    const std::string_view name = text.substr(1, end - 1);
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& [entity, value] : named) {
        if (name == entity) {
            out += value;
            return end + 1;
        }
    }
    if (name.size() < 2 || name.front() != '#') {
        return 0;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned codePoint = 0;
    const auto [ptr, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
    if (error != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) {
        return 0;
    }
    AppendUtf8(out, codePoint);
    return end + 1;
}

std::string AttributeValue(std::string_view tag, std::string_view attribute) {
    const std::string lower = Lower(tag);
    std::size_t at = 0;
    while ((at = lower.find(attribute, at)) != std::string::npos) {
        const bool separated = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t i = at + attribute.size();
        while (i < tag.size() && tag[i] == ' ') {
            ++i;
        }
        if (!separated || i >= tag.size() || tag[i] != '=') {
            at += attribute.size();
            continue;
        }
        ++i;
        while (i < tag.size() && tag[i] == ' ') {
            ++i;
        }
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const std::size_t close = tag.find(tag[i], i + 1);
            return std::string(tag.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
        }
        const std::size_t stop = tag.find_first_of(" />", i);
        return std::string(tag.substr(i, stop == std::string_view::npos ? stop : stop - i));
    }
    return {};
}

class TextBuilder {
public:
    void Character(char c) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            pendingSpace_ = !text_.empty() && text_.back() != '\n';
            return;
        }
        FlushSpace();
        text_ += c;
    }
    void Text(std::string_view value) {
        for (const char c : value) {
            if (c == ' ') {
                Character(c);
            } else {
                FlushSpace();
                text_ += c;
            }
        }
    }
    void Break(int lines) {
        pendingSpace_ = false;
        if (text_.empty()) {
            return;
        }
        int present = 0;
        for (auto it = text_.rbegin(); it != text_.rend() && *it == '\n'; ++it) {
            ++present;
        }
        for (int i = present; i < lines; ++i) {
            text_ += '\n';
        }
    }
    void Anchor(const std::string& id, WebPageText& page) const {
        if (!id.empty()) {
            page.anchors.emplace(id, text_.size() + (pendingSpace_ ? 1 : 0));
        }
    }
    std::string Finish() {
        while (!text_.empty() && text_.back() == '\n') {
            text_.pop_back();
        }
        return std::move(text_);
    }

private:
    void FlushSpace() {
        if (pendingSpace_) {
            text_ += ' ';
            pendingSpace_ = false;
        }
    }
    std::string text_;
    bool pendingSpace_ = false;
};

int BreaksFor(std::string_view name) {
    static constexpr std::string_view paragraphs[] = {"p",  "h1", "h2", "h3", "h4",
                                                      "h5", "h6", "ul", "ol", "table"};
    static constexpr std::string_view lines[] = {"br",    "div",     "li",     "tr",
                                                 "title", "section", "header", "footer"};
    if (std::find(std::begin(paragraphs), std::end(paragraphs), name) != std::end(paragraphs)) {
        return 2;
    }
    return std::find(std::begin(lines), std::end(lines), name) != std::end(lines) ? 1 : 0;
}

std::string TagName(std::string_view tag) {
    std::size_t start = tag.front() == '/' ? 1 : 0;
    std::size_t end = start;
    while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) {
        ++end;
    }
    return Lower(tag.substr(start, end - start));
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
            out += static_cast<char>(value);
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

WebPageText ExtractPageText(std::string_view html) {
    WebPageText page;
    TextBuilder builder;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            std::string decoded;
            if (const std::size_t used = DecodeEntity(html.substr(i), decoded)) {
                builder.Text(decoded);
                i += used;
                continue;
            }
        }
        if (c != '<') {
            builder.Character(c);
            ++i;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t end = html.find('>', i);
        if (end == std::string_view::npos) {
            break;
        }
        const std::string_view tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty() || tag.front() == '!' || tag.front() == '?') {
            continue;
        }
        const std::string name = TagName(tag);
        const bool closing = tag.front() == '/';
        if (!closing && (name == "script" || name == "style")) {
            const std::size_t close = Lower(html.substr(i)).find("</" + name);
            i = close == std::string::npos ? html.size() : i + close;
            continue;
        }
        if (const int breaks = BreaksFor(name)) {
            builder.Break(name == "br" ? 1 : breaks);
        }
        if (!closing) {
            std::string id = AttributeValue(tag, "id");
            if (id.empty() && name == "a") {
                id = AttributeValue(tag, "name");
            }
            builder.Anchor(id, page);
        }
    }
    page.text = builder.Finish();
    for (auto& [id, offset] : page.anchors) {
        offset = std::min(offset, page.text.size());
    }
    return page;
}

std::filesystem::path LocalPathOfUrl(std::string_view url) {
    if (!StartsWithNoCase(url, "file://")) {
        return {};
    }
    std::string_view rest = url.substr(7);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (StartsWithNoCase(rest, "localhost/")) {
        rest.remove_prefix(9);
    }
    if (rest.empty() || rest.front() != '/') {
        return {};
    }
    return std::filesystem::path(PercentDecode(rest));
}

std::string FileUrl(const std::filesystem::path& path) {
    const std::string text = std::filesystem::absolute(path).generic_string();
    std::string out = "file://";
    for (const char c : text) {
        if (c == ' ' || c == '#' || c == '%' || c == '?') {
            out += Format("%{0}", c == ' ' ? "20" : c == '#' ? "23" : c == '%' ? "25" : "3F");
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

enum class PageRead { Read, Missing, Refused };

// The page at a decoded address, only if it is a regular file inside the folder once every "..", "." and
// link is resolved. Opening never blocks (a named pipe there is refused, not waited on).
PageRead ReadPage(const std::filesystem::path& folder, const std::filesystem::path& requested,
                  std::uintmax_t limit, std::string& text) {
    if (requested.native().find('\0') != std::string::npos) {
        return PageRead::Refused;
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return PageRead::Missing;
    }
    const std::filesystem::path target = std::filesystem::canonical(requested.lexically_normal(), error);
    if (error) {
        return PageRead::Missing;
    }
    const std::filesystem::path inside = target.lexically_relative(root);
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        return PageRead::Refused;
    }
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return PageRead::Missing;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return PageRead::Refused;
    }
    text.clear();
    char buffer[1 << 14];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= limit) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return n < 0 || text.size() > limit ? PageRead::Refused : PageRead::Read;
}

} // namespace

std::filesystem::path LocalWebViewBackend::ContentFolder() const {
    if (!contentFolder_.empty()) {
        return contentFolder_;
    }
    const std::filesystem::path& assets = WebView::StreamingAssetsFolder();
    std::error_code error;
    return assets.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(assets, error);
}

void LocalWebViewBackend::Load(const std::string& url) {
    state_.url = url;
    state_.loading = true;
    state_.anchor.clear();
    state_.page = {};
    const std::filesystem::path path = LocalPathOfUrl(url);
    if (path.empty()) {
        finished_.push_back({kWebViewLoadFailed, url});
        return;
    }
    std::string content;
    const PageRead read = ReadPage(ContentFolder(), path, MaxPageSize, content);
    if (read != PageRead::Read) {
        if (read == PageRead::Refused) {
            Log::Warning(Format("Web view: \"{0}\" is not one of the game's own pages; not shown", url));
        }
        finished_.push_back({404, url});
        return;
    }
    state_.page = ExtractPageText(content);
    finished_.push_back({200, url});
}

void LocalWebViewBackend::Show(bool /*fade*/, WebViewEdge /*edge*/, float /*duration*/) {
    state_.visible = true;
}

void LocalWebViewBackend::Hide(bool /*fade*/, WebViewEdge /*edge*/, float /*duration*/) {
    state_.visible = false;
}

void LocalWebViewBackend::EvaluateScript(const std::string& script) {
    // The panel understands the one script pages are moved with: location.replace('#anchor').
    const std::size_t hash = script.find("location.replace('#");
    if (hash == std::string::npos) {
        Log::Info(Format("Web view: script ignored by the local panel: {0}", script));
        return;
    }
    const std::size_t start = hash + 19;
    const std::size_t end = script.find('\'', start);
    if (end != std::string::npos) {
        state_.anchor = script.substr(start, end - start);
    }
}

std::vector<WebViewPageResult> LocalWebViewBackend::TakeFinishedPages() {
    if (!finished_.empty()) {
        state_.loading = false;
    }
    return std::exchange(finished_, {});
}

std::vector<WebViewPageResult> FakeWebViewBackend::TakeFinishedPages() {
    return std::exchange(pending, {});
}

} // namespace engine
