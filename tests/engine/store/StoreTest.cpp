#include "engine/core/Log.h"
#include "engine/store/FileStore.h"
#include "engine/store/MemoryStore.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        const auto name = "blockclimb-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("store.json.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(MemoryStoreTest, OneKeyNamesOneValueAndGetsFallBackToDefaults) {
    engine::MemoryStore store;
    EXPECT_EQ(store.GetInt("length", -7), -7);
    EXPECT_EQ(store.GetString("chunk_0", "none"), "none");
    EXPECT_FALSE(store.HasKey("length"));

    store.SetInt("length", 3);
    store.SetString("chunk_0", "AAEAAAD");
    store.SetFloat("volume", 0.25f);
    EXPECT_EQ(store.GetInt("length"), 3);
    EXPECT_EQ(store.GetString("chunk_0"), "AAEAAAD");
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"chunk_0", "length", "volume"}));

    // A key written as another kind replaces its old value; the old kind reads the default.
    store.SetString("length", "three");
    EXPECT_EQ(store.GetInt("length", -1), -1);
    EXPECT_EQ(store.GetString("length"), "three");
    EXPECT_EQ(store.Keys().size(), 3u);

    store.DeleteKey("length");
    EXPECT_FALSE(store.HasKey("length"));
    store.DeleteKey("never-there");
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(store.Save());
}

TEST(StoreTest, ScopedMemoryStoreRestoresThePreviousStore) {
    engine::Store::Current().SetInt("outer", 1);
    {
        engine::ScopedMemoryStore scoped;
        EXPECT_FALSE(scoped.store().HasKey("outer"));
        scoped.store().SetInt("inner", 2);
    }
    EXPECT_EQ(engine::Store::Current().GetInt("outer"), 1);
    EXPECT_FALSE(engine::Store::Current().HasKey("inner"));
    engine::Store::Current().DeleteKey("outer");
}

TEST(FileStoreTest, StartsEmptyWithoutAFileAndWritesOnlyOnSave) {
    TempFolder folder;
    engine::FileStore store(folder.path() / "nested");
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("SEEN_GDPR", 1);
    EXPECT_FALSE(fs::exists(store.Path())); // nothing is written before Save()
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(store.Path()));
    EXPECT_FALSE(fs::exists(store.Path().string() + ".tmp"));
}

TEST(FileStoreTest, ValuesSurviveASaveAndAReload) {
    TempFolder folder;
    engine::StoreContents written;
    {
        engine::FileStore store(folder.path());
        store.SetInt("length", 12);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetFloat("ratio", 0.1f);
        store.SetFloat("big", 3.4e38f);
        store.SetFloat("nan", std::nanf(""));
        store.SetFloat("inf", -INFINITY);
        store.SetString("chunk_0", "AAEAAAD/////AQAAAAAAAAAMAgAAAE");
        store.SetString("text", "quote \" backslash \\ newline \n ünï");
        ASSERT_TRUE(store.Save());
        written = store.Contents();
    }
    engine::FileStore reloaded(folder.path());
    EXPECT_EQ(reloaded.Contents().ints, written.ints);
    EXPECT_EQ(reloaded.Contents().strings, written.strings);
    EXPECT_EQ(reloaded.GetFloat("ratio"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("big"), 3.4e38f);
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
    EXPECT_EQ(reloaded.GetFloat("inf"), -INFINITY);
    EXPECT_FALSE(reloaded.MovedAsidePath().has_value());
}

// An interrupted or failed save leaves the previous file whole and readable.
class FileStoreFaultTest : public testing::TestWithParam<engine::WriteFault> {};

std::string FaultName(const testing::TestParamInfo<engine::WriteFault>& info) {
    switch (info.param) {
    case engine::WriteFault::FailOpen:
        return "FailOpen";
    case engine::WriteFault::CrashAfterPartialWrite:
        return "CrashAfterPartialWrite";
    case engine::WriteFault::FailSync:
        return "FailSync";
    case engine::WriteFault::FailRename:
        return "FailRename";
    case engine::WriteFault::None:
        break;
    }
    return "None";
}

TEST_P(FileStoreFaultTest, APreviousFileSurvivesAFailedSave) {
    TempFolder folder;
    {
        engine::FileStore store(folder.path());
        store.SetInt("length", 1);
        store.SetString("chunk_0", "first");
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadText(folder.path() / "store.json");
    {
        engine::ScopedLogCapture capture;
        engine::FileStore store(folder.path());
        store.SetInt("length", 2);
        store.SetString("chunk_1", std::string(5000, 'x'));
        store.SetWriteFaultForTesting(GetParam());
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(ReadText(folder.path() / "store.json"), before);
    engine::FileStore reloaded(folder.path());
    EXPECT_EQ(reloaded.GetInt("length"), 1);
    EXPECT_EQ(reloaded.GetString("chunk_0"), "first");
    EXPECT_FALSE(reloaded.HasKey("chunk_1"));

    // The next save goes through, whatever a crash left behind.
    reloaded.SetInt("length", 3);
    ASSERT_TRUE(reloaded.Save());
    EXPECT_EQ(engine::FileStore(folder.path()).GetInt("length"), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, FileStoreFaultTest,
                         testing::Values(engine::WriteFault::FailOpen,
                                         engine::WriteFault::CrashAfterPartialWrite,
                                         engine::WriteFault::FailSync, engine::WriteFault::FailRename),
                         FaultName);

struct BrokenFile {
    const char* name;
    const char* text;
};

void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

class FileStoreBrokenFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(FileStoreBrokenFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    const auto path = folder.path() / "store.json";
    WriteText(path, GetParam().text);

    engine::ScopedLogCapture capture;
    engine::FileStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "moved aside"));
    ASSERT_TRUE(store.MovedAsidePath().has_value());
    EXPECT_EQ(ReadText(*store.MovedAsidePath()), GetParam().text);
    EXPECT_FALSE(fs::exists(path));

    store.SetInt("length", 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadText(*store.MovedAsidePath()), GetParam().text); // the broken copy is never overwritten
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileStoreBrokenFileTest,
    testing::Values(BrokenFile{"Empty", ""}, BrokenFile{"Truncated", R"({"ints":{"length":3},"str)"},
                    BrokenFile{"NotAnObject", "[1,2,3]"}, BrokenFile{"SectionNotObject", R"({"ints":[1]})"},
                    BrokenFile{"StringInInts", R"({"ints":{"length":"3"}})"},
                    BrokenFile{"FractionInInts", R"({"ints":{"length":2.5}})"},
                    BrokenFile{"IntTooBig", R"({"ints":{"length":2147483648}})"},
                    BrokenFile{"FloatOutOfRange", R"({"floats":{"v":1e300}})"},
                    BrokenFile{"NumberInStrings", R"({"strings":{"chunk_0":5}})"},
                    BrokenFile{"NullValue", R"({"strings":{"chunk_0":null}})"},
                    BrokenFile{"UnknownSection", R"({"ints":{},"bools":{"a":true}})"},
                    BrokenFile{"KeyInTwoSections", R"({"ints":{"a":1},"strings":{"a":"x"}})"},
                    BrokenFile{"Binary", "\x01\x02\xff\xfe"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

TEST(FileStoreTest, TwoBrokenFilesInOneSecondKeepBothCopies) {
    TempFolder folder;
    const auto path = folder.path() / "store.json";
    engine::ScopedLogCapture capture;
    WriteText(path, "first broken");
    engine::FileStore first(folder.path());
    WriteText(path, "second broken");
    engine::FileStore second(folder.path());
    const auto copies = CorruptCopies(folder.path());
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> texts{ReadText(copies[0]), ReadText(copies[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST(FileStoreTest, AValidFileWithSomeSectionsMissingLoads) {
    TempFolder folder;
    WriteText(folder.path() / "store.json", R"({"ints":{"SEEN_GDPR":1}})");
    engine::FileStore store(folder.path());
    EXPECT_EQ(store.GetInt("SEEN_GDPR"), 1);
    EXPECT_FALSE(store.MovedAsidePath().has_value());
}

TEST(FileStoreTest, AFolderInPlaceOfTheFileIsMovedAsideWhole) {
    TempFolder folder;
    fs::create_directories(folder.path() / "store.json" / "inside");
    engine::ScopedLogCapture capture;
    engine::FileStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("length", 1);
    EXPECT_TRUE(store.Save());
    ASSERT_TRUE(store.MovedAsidePath().has_value());
    EXPECT_TRUE(fs::is_directory(*store.MovedAsidePath() / "inside"));
    EXPECT_EQ(engine::FileStore(folder.path()).GetInt("length"), 1);
}

TEST(FileStoreTest, AFileThatCannotBeReadStaysAndIsNeverSavedOver) {
    TempFolder folder;
    const auto path = folder.path() / "store.json";
    WriteText(path, R"({"ints":{"length":7}})");
    engine::ScopedLogCapture capture;
    engine::FileStore store(folder.path(), /*failReadForTesting=*/true);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "cannot be read"));
    EXPECT_FALSE(store.MovedAsidePath().has_value());
    EXPECT_TRUE(CorruptCopies(folder.path()).empty());
    store.SetInt("length", 0);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadText(path), R"({"ints":{"length":7}})");
    EXPECT_EQ(engine::FileStore(folder.path()).GetInt("length"), 7) << "read again once it can be";
}

TEST(FileStoreTest, AnOversizeFileIsMovedAsideUnread) {
    TempFolder folder;
    const auto path = folder.path() / "store.json";
    fs::create_directories(folder.path());
    {
        std::ofstream out(path, std::ios::binary);
        out << R"({"strings":{"big":")";
    }
    fs::resize_file(path, engine::FileStore::MaxFileSize + 1); // sparse: costs no disk
    engine::ScopedLogCapture capture;
    engine::FileStore store(folder.path());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "larger than"));
    ASSERT_TRUE(store.MovedAsidePath().has_value());
    EXPECT_EQ(fs::file_size(*store.MovedAsidePath()), engine::FileStore::MaxFileSize + 1);
    EXPECT_TRUE(store.Save());
}

TEST(FileStoreTest, TextsThatAreNotUtf8AreRefusedSoASaveChangesNothing) {
    TempFolder folder;
    engine::ScopedLogCapture capture;
    engine::FileStore store(folder.path());
    // Two keys that a lossy save would both turn into "name\uFFFD".
    store.SetString("name\xff", "a");
    store.SetString("name\xfe", "b");
    store.SetInt("bad\xc0\xaf", 1);                      // an overlong '/'
    store.SetString("good", "caf\xc3\xa9 \xed\xa0\x80"); // a surrogate in the value
    store.SetString("fine", "caf\xc3\xa9 \xf0\x9f\x8e\xae");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"fine"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 4u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::FileStore(folder.path()).GetString("fine"), "caf\xc3\xa9 \xf0\x9f\x8e\xae");
}

TEST(FileStoreTest, LeftoverTemporariesNeitherBlockSavesNorStay) {
    TempFolder folder;
    const auto path = folder.path() / "store.json";
    fs::create_directories(folder.path() / "store.json.tmp"); // a folder where the old fixed name went
    fs::create_symlink("/etc/passwd", folder.path() / "store.json.tmp-link");
    WriteText(folder.path() / "store.json.tmp-1234-0-99", "half a store");
    engine::FileStore store(folder.path());
    EXPECT_FALSE(fs::exists(folder.path() / "store.json.tmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "store.json.tmp-link")));
    EXPECT_FALSE(fs::exists(folder.path() / "store.json.tmp-1234-0-99"));
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    store.SetInt("length", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(engine::FileStore(folder.path()).GetInt("length"), 2);
}

// Two processes saving one store, killed at random moments, as the game and the save tool might be.
TEST(FileStoreTest, TwoWritersKilledAtRandomAlwaysLeaveADecodableStore) {
    TempFolder folder;
    fs::create_directories(folder.path());
    const auto writer = [&](char mark) {
        engine::Log::SetStderrEnabled(false);
        engine::FileStore store(folder.path());
        for (int round = 0;; ++round) {
            store.SetInt("round", round);
            store.SetString("chunk", std::string(200000, mark)); // long enough to be cut mid-write
            store.Save();
        }
    };
    std::mt19937 random(20261227);
    int checked = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until || checked < 10) {
        pid_t pids[2] = {};
        for (int i = 0; i < 2; ++i) {
            pids[i] = ::fork();
            ASSERT_GE(pids[i], 0);
            if (pids[i] == 0) {
                writer(i == 0 ? 'a' : 'b');
                ::_exit(0);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(200, 30000)(random)));
        ::kill(pids[0], SIGKILL);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(pids[1], SIGKILL);
        for (const pid_t pid : pids) {
            ::waitpid(pid, nullptr, 0);
        }
        const auto path = folder.path() / "store.json";
        if (!fs::exists(path)) {
            continue; // killed before any save finished
        }
        std::string error;
        const auto contents = engine::FileStore::Parse(ReadText(path), error);
        ASSERT_TRUE(contents.has_value()) << "round " << checked << ": " << error;
        const std::string& chunk = contents->strings.at("chunk");
        EXPECT_EQ(chunk.find_first_not_of(chunk.front()), std::string::npos) << "one writer's text, whole";
        ++checked;
    }
    // Opening removes what the killed writers left half written.
    engine::FileStore store(folder.path());
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("store.json.tmp")) << entry.path();
    }
}

} // namespace
