#pragma once

#include "engine/store/AtomicFile.h"
#include "engine/store/MemoryStore.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A store kept in the JSON file "store.json" of a folder: {"ints":{},"floats":{},"strings":{}}. The file is
// read when the store is made and written only by Save(), atomically. A file that cannot be read as such a
// document is moved aside as "store.json.corrupt-<unix time>" and the store starts empty; the broken copy
// is never overwritten.
class FileStore final : public MemoryStore {
public:
    static constexpr std::string_view FileName = "store.json";

    explicit FileStore(std::filesystem::path folder);
    // The store of the application's data folder.
    static std::unique_ptr<FileStore> OpenDefault();

    bool Save() override;

    const std::filesystem::path& Path() const { return path_; }
    // The file a broken store was moved to at start, if one was.
    const std::optional<std::filesystem::path>& MovedAsidePath() const { return movedAside_; }

    void SetWriteFaultForTesting(WriteFault fault) { fault_ = fault; }

    // The store's file text for the given contents, and its reading; the reading fails with a reason.
    static std::string Serialize(const StoreContents& contents);
    static std::optional<StoreContents> Parse(std::string_view text, std::string& error);

private:
    void ReadFile();
    bool MoveAsideBrokenFile(std::string_view reason);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> movedAside_;
    // A broken file that could not be moved aside: saving would destroy the only copy, so saves wait.
    bool brokenFileInPlace_ = false;
    std::string brokenReason_;
    WriteFault fault_ = WriteFault::None;
};

} // namespace engine
