#include "engine/store/FileStore.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Application.h"
#include "engine/store/AsideFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using Json = nlohmann::json;

// JSON has no non-finite numbers; these spellings keep such floats through a save.
constexpr std::string_view NaNText = "NaN";
constexpr std::string_view InfinityText = "Infinity";
constexpr std::string_view NegativeInfinityText = "-Infinity";

Json FloatToJson(float value) {
    if (std::isnan(value)) {
        return std::string(NaNText);
    }
    if (std::isinf(value)) {
        return std::string(value > 0 ? InfinityText : NegativeInfinityText);
    }
    return value;
}

std::optional<float> FloatFromJson(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == NaNText) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == InfinityText) {
            return std::numeric_limits<float>::infinity();
        }
        if (text == NegativeInfinityText) {
            return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<int> IntFromJson(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    return std::nullopt;
}

enum class ReadResult { Read, Unreadable, TooLarge };

// Reads the whole file, up to a size; a larger file is not read at all, so it cannot exhaust memory.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& text,
                         std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        error = Format("larger than {0} bytes", limit);
        ::close(fd);
        return ReadResult::TooLarge;
    }
    text.clear();
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > limit) { // it grew while being read
            error = Format("larger than {0} bytes", limit);
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// Keys and texts go into JSON, which holds only UTF-8: anything else would be changed by a save.
bool RefuseInvalidText(std::string_view key, std::string_view value) {
    if (IsValidUtf8(key) && IsValidUtf8(value)) {
        return false;
    }
    Log::Error(Format("The store refuses a key or text that is not valid UTF-8 (key of {0} bytes); nothing "
                      "is stored",
                      key.size()));
    return true;
}

} // namespace

FileStore::FileStore(std::filesystem::path folder, bool failReadForTesting)
    : folder_(std::move(folder)), path_(folder_ / std::string(FileName)) {
    ReadFile(failReadForTesting);
}

std::unique_ptr<FileStore> FileStore::OpenDefault() {
    return std::make_unique<FileStore>(Application::DataFolder());
}

std::string FileStore::Serialize(const StoreContents& contents) {
    Json ints = Json::object();
    for (const auto& [key, value] : contents.ints) {
        ints[key] = value;
    }
    Json floats = Json::object();
    for (const auto& [key, value] : contents.floats) {
        floats[key] = FloatToJson(value);
    }
    Json strings = Json::object();
    for (const auto& [key, value] : contents.strings) {
        strings[key] = value;
    }
    Json document = Json::object();
    document["ints"] = std::move(ints);
    document["floats"] = std::move(floats);
    document["strings"] = std::move(strings);
    // The setters keep invalid UTF-8 out; should any reach here, the dump throws rather than change it.
    return document.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
}

std::optional<StoreContents> FileStore::Parse(std::string_view text, std::string& error) {
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "the document is not an object";
        return std::nullopt;
    }
    StoreContents contents;
    for (const auto& [section, values] : document.items()) {
        if (section != "ints" && section != "floats" && section != "strings") {
            error = Format("unknown section \"{0}\"", section);
            return std::nullopt;
        }
        if (!values.is_object()) {
            error = Format("section \"{0}\" is not an object", section);
            return std::nullopt;
        }
        for (const auto& [key, value] : values.items()) {
            bool ok = false;
            if (section == "ints") {
                const auto number = IntFromJson(value);
                ok = number.has_value() && contents.ints.emplace(key, *number).second;
            } else if (section == "floats") {
                const auto number = FloatFromJson(value);
                ok = number.has_value() && contents.floats.emplace(key, *number).second;
            } else {
                ok = value.is_string() && contents.strings.emplace(key, value.get<std::string>()).second;
            }
            if (!ok) {
                error = Format("value \"{0}\" in \"{1}\" has the wrong type", key, section);
                return std::nullopt;
            }
        }
    }
    // One key names one value; a key in two sections cannot come from this store.
    for (const auto& [key, value] : contents.ints) {
        if (contents.floats.contains(key) || contents.strings.contains(key)) {
            error = Format("key \"{0}\" is stored twice", key);
            return std::nullopt;
        }
    }
    for (const auto& [key, value] : contents.floats) {
        if (contents.strings.contains(key)) {
            error = Format("key \"{0}\" is stored twice", key);
            return std::nullopt;
        }
    }
    return contents;
}

void FileStore::ReadFile(bool failRead) {
    std::error_code folderError;
    if (std::filesystem::is_directory(folder_, folderError)) {
        // Temporaries of writers that died; under the lock, so a live writer's is left alone.
        const FileLock lock(path_);
        if (lock.Held()) {
            RemoveStaleTemporaries(path_);
        }
    }
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path_, error);
    if (status.type() == std::filesystem::file_type::not_found ||
        (error && !std::filesystem::exists(status))) {
        return; // a first launch: nothing stored yet
    }
    std::string reason;
    std::optional<StoreContents> contents;
    if (status.type() != std::filesystem::file_type::regular) {
        reason = "not a regular file";
    } else {
        std::string text;
        ReadResult read = ReadWholeFile(path_, MaxFileSize, text, reason);
        if (failRead) {
            read = ReadResult::Unreadable;
            reason = std::strerror(EIO);
        }
        if (read == ReadResult::Unreadable) {
            unreadable_ = true;
            Log::Error(
                Format("The store {0} cannot be read ({1}); it is left as it is, the store starts empty "
                       "and will not save over it",
                       path_.string(), reason));
            return;
        }
        if (read == ReadResult::Read) {
            contents = Parse(text, reason);
        }
    }
    if (contents) {
        ReplaceContents(std::move(*contents));
        return;
    }
    brokenReason_ = reason;
    brokenFileInPlace_ = !MoveAsideBrokenFile(reason);
}

bool FileStore::MoveAsideBrokenFile(std::string_view reason) {
    const auto target = FreeAsideName(path_.parent_path(), path_.filename().string() + ".corrupt-", "");
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) {
        Log::Error(Format("The store {0} cannot be read ({1}) and could not be moved aside ({2}); the store "
                          "starts empty and will not overwrite it",
                          path_.string(), reason, error.message()));
        return false;
    }
    movedAside_ = target;
    Log::Error(
        Format("The store {0} cannot be read ({1}); it was moved aside as {2} and the store starts empty",
               path_.string(), reason, target.string()));
    return true;
}

void FileStore::SetInt(std::string_view key, int value) {
    if (!RefuseInvalidText(key, {})) {
        MemoryStore::SetInt(key, value);
    }
}

void FileStore::SetFloat(std::string_view key, float value) {
    if (!RefuseInvalidText(key, {})) {
        MemoryStore::SetFloat(key, value);
    }
}

void FileStore::SetString(std::string_view key, std::string_view value) {
    if (!RefuseInvalidText(key, value)) {
        MemoryStore::SetString(key, value);
    }
}

bool FileStore::Save() {
    if (unreadable_) {
        Log::Error(Format("Not saving the store: {0} could not be read and may hold the only good copy",
                          path_.string()));
        return false;
    }
    if (brokenFileInPlace_) {
        brokenFileInPlace_ = !MoveAsideBrokenFile(brokenReason_);
        if (brokenFileInPlace_) {
            Log::Error(Format("Not saving the store: {0} still holds the only copy of a broken store",
                              path_.string()));
            return false;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        Log::Error(Format("Could not create the data folder {0}: {1}", folder_.string(), error.message()));
        return false;
    }
    std::string text;
    try {
        text = Serialize(Contents());
    } catch (const std::exception& e) {
        Log::Error(Format("Not saving the store: {0}", e.what()));
        return false;
    }
    return WriteFileAtomically(path_, text, fault_);
}

} // namespace engine
