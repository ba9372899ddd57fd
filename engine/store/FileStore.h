#pragma once

#include "engine/store/AtomicFile.h"
#include "engine/store/MemoryStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A store kept in the JSON file "store.json" of a folder: {"ints":{},"floats":{},"strings":{}}. The file is
// read when the store is made and written only by Save(), atomically; processes saving one store take
// turns. A file read in full that is not such a document (or one larger than MaxFileSize) is moved aside as
// "store.json.corrupt-<unix time>" and the store starts empty; the broken copy is never overwritten. A file
// that cannot be read (permissions, an I/O error) stays where it is and saving is refused. Keys and texts
// must be valid UTF-8 (JSON holds nothing else); others are refused with an error.
class FileStore final : public MemoryStore {
public:
    static constexpr std::string_view FileName = "store.json";
    static constexpr std::uintmax_t MaxFileSize = 64u << 20;

    // failReadForTesting: the read of an existing file fails as an I/O error would.
    explicit FileStore(std::filesystem::path folder, bool failReadForTesting = false);
    // The store of the application's data folder.
    static std::unique_ptr<FileStore> OpenDefault();

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool Save() override;

    const std::filesystem::path& Path() const { return path_; }
    // The file a broken store was moved to at start, if one was.
    const std::optional<std::filesystem::path>& MovedAsidePath() const { return movedAside_; }

    void SetWriteFaultForTesting(WriteFault fault) { fault_ = fault; }

    // The store's file text for the given contents, and its reading; the reading fails with a reason.
    static std::string Serialize(const StoreContents& contents);
    static std::optional<StoreContents> Parse(std::string_view text, std::string& error);

private:
    void ReadFile(bool failRead);
    bool MoveAsideBrokenFile(std::string_view reason);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> movedAside_;
    // A broken file that could not be moved aside: saving would destroy the only copy, so saves wait.
    bool brokenFileInPlace_ = false;
    // A file that could not be read: it may hold a good profile, so it is never replaced by this store.
    bool unreadable_ = false;
    std::string brokenReason_;
    WriteFault fault_ = WriteFault::None;
};

} // namespace engine
