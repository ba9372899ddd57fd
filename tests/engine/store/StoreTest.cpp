#include "engine/core/Log.h"
#include "engine/store/FileStore.h"
#include "engine/store/MemoryStore.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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

} // namespace
