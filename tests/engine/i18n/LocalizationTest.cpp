#include "engine/i18n/Localization.h"

#include "engine/core/Log.h"
#include "engine/i18n/LanguageNames.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/RightToLeft.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Localization;
using engine::LogLevel;

const std::filesystem::path kData = std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "tests/engine/i18n/data";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Reset();
        Localization::LoadFolder(kData);
    }
    void TearDown() override { Localization::Reset(); }

    engine::ScopedLogCapture capture_;
};

struct ChangeCounter {
    int count = 0;
    void OnChanged() { ++count; }
};

TEST_F(LocalizationTest, LoadsLanguagesWithFlagsAndReportsBadLines) {
    const auto& languages = Localization::Languages();
    ASSERT_EQ(languages.size(), 5u);
    EXPECT_EQ(Localization::LanguageNames(),
              (std::vector<std::string>{"English", "Portuguese (Brazil)", "Arabic", "Spanish"}));
    EXPECT_EQ(Localization::LanguageNames(true).size(), 5u);
    EXPECT_TRUE(Localization::IsRightToLeft("Arabic"));
    EXPECT_FALSE(Localization::IsRightToLeft("English"));
    EXPECT_FALSE(Localization::HasLanguage("Klingon"));
    EXPECT_TRUE(Localization::HasLanguage("Klingon", true));
    EXPECT_EQ(Localization::CodeOf("Portuguese (Brazil)"), "pt-BR");
    EXPECT_EQ(Localization::CodeOf("Nobody"), "");

    // The first enabled language is current after loading.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");

    EXPECT_TRUE(capture_.Contains(LogLevel::Warning, "ar.tsv:3: a term line needs"));
    EXPECT_TRUE(capture_.Contains(LogLevel::Warning, "term \"Menus/OK\" appears again"));
    EXPECT_TRUE(capture_.Contains(LogLevel::Error, "es.tsv"));
}

TEST(TermTableTest, OddlyWrittenTablesReadSoundlyAndSayWhatTheyDropped) {
    struct Case {
        const char* name;
        std::string tsv;
        std::map<std::string, std::string> terms;
        const char* logged; // a warning naming the line, or none
    };
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBFMenus/OK\tOK\n", {{"Menus/OK", "OK"}}, nullptr},
        {"CR line ends", "A\tone\rB\ttwo\r\rC\tthree", {{"A", "one"}, {"B", "two"}, {"C", "three"}}, nullptr},
        {"CR LF line ends", "A\tone\r\nB\ttwo\r\n", {{"A", "one"}, {"B", "two"}}, nullptr},
        {"extra columns",
         "A\tone\tstray\nB\ttwo\n",
         {{"A", "one"}, {"B", "two"}},
         "t.tsv:1: 1 extra columns"},
        {"spaces around a term", " A \tone\n", {{"A", "one"}}, "t.tsv:1: spaces around the term"},
        {"invalid UTF-8",
         "A\tone\nB\t\xC3\x28\nC\tthree\n",
         {{"A", "one"}, {"C", "three"}},
         "t.tsv:2: the line is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        engine::ScopedLogCapture capture;
        engine::LanguageSource source;
        const std::size_t language = source.AddLanguage({"English", "en"});
        engine::ReadTermTable(c.tsv, "t.tsv", source, language);
        EXPECT_EQ(source.TermCount(language), c.terms.size()) << c.name;
        for (const auto& [term, text] : c.terms) {
            const std::string* found = source.Find(language, term);
            ASSERT_NE(found, nullptr) << c.name << ": " << term;
            EXPECT_EQ(*found, text) << c.name;
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.logged)) << c.name;
        } else {
            EXPECT_EQ(capture.Count(LogLevel::Warning), 0u) << c.name;
        }
    }
}

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageWithFallbacks) {
    EXPECT_EQ(Localization::Translate("Menus/OK"), "OK");
    EXPECT_EQ(Localization::Translate("Credits/Multi"), "first line\nsecond\tafter tab");

    ASSERT_TRUE(Localization::SetLanguage("Arabic"));
    EXPECT_TRUE(Localization::IsRightToLeft());
    EXPECT_EQ(Localization::Translate("Menus/OK"),
              "\xd9\x85\xd9\x88\xd8\xa7\xd9\x81\xd9\x82"); // later line wins
    // A term the language lacks shows the base language's text; the found test says it is missing.
    EXPECT_EQ(Localization::Translate("only-english"), "from the base");
    EXPECT_FALSE(Localization::TryTranslate("only-english").has_value());
    EXPECT_EQ(Localization::TryTranslate("LocalName", "Portuguese (Brazil)"), "Portugu\xc3\xaas");
    EXPECT_FALSE(Localization::TryTranslate("LocalName", "Spanish").has_value());
    EXPECT_FALSE(Localization::TryTranslate("LocalName", "Nobody").has_value());
}

TEST_F(LocalizationTest, UnknownTermShowsItselfAndIsLoggedOnce) {
    EXPECT_EQ(Localization::Translate("Popup/Nowhere"), "Popup/Nowhere");
    EXPECT_EQ(Localization::Translate("Popup/Nowhere"), "Popup/Nowhere");
    std::size_t mentions = 0;
    for (const auto& entry : capture_.sink().Entries()) {
        mentions += entry.message.find("Popup/Nowhere") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(mentions, 1u);
}

TEST_F(LocalizationTest, SetsTheLanguageByCodeWithRegionFallback) {
    struct Case {
        const char* code;
        bool accepted;
        const char* language;
    };
    const Case cases[] = {
        {"pt-BR", true, "Portuguese (Brazil)"}, // exact
        {"ar-EG", true, "Arabic"},              // region dropped
        {"pt", true, "Portuguese (Brazil)"},    // a plain code finds a regional language
        {"pt-PT", true, "Portuguese (Brazil)"}, // same base code
        {"en_GB", true, "English"},             // underscore form
        {"tlh", false, "English"},              // disabled: skipped, nothing changes
        {"xx-YY", false, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Localization::SetLanguage("English");
        EXPECT_EQ(Localization::SetLanguageByCode(c.code), c.accepted);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
    }
    EXPECT_EQ(Localization::LanguageForCode("pt-BR"), "Portuguese (Brazil)");
    EXPECT_FALSE(Localization::LanguageForCode("pt").has_value()); // exact match only
    EXPECT_EQ(Localization::LanguageForCode("pt", true), "Portuguese (Brazil)");
    EXPECT_FALSE(Localization::LanguageForCode("tlh").has_value());
    EXPECT_EQ(Localization::LanguageForCode("tlh", false, true), "Klingon");
}

TEST_F(LocalizationTest, RaisesTheChangeNoticeOnlyOnAChange) {
    ChangeCounter counter;
    Localization::OnLanguageChanged().Add(&counter, &ChangeCounter::OnChanged);
    EXPECT_TRUE(Localization::SetLanguageByCode("en"));
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(Localization::SetLanguageByCode("ar"));
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");

    // New data keeps a language it still has, and notifies.
    Localization::LoadFolder(kData);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    Localization::OnLanguageChanged().Remove(&counter, &ChangeCounter::OnChanged);
}

TEST(RightToLeftTest, ReversesEachLineButKeepsLeftToRightRuns) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Arabic letters: \xd8\xa7 (alef), \xd8\xa8 (beh), \xd8\xaa (teh).
    const Case cases[] = {
        {"\xd8\xa7\xd8\xa8\xd8\xaa", "\xd8\xaa\xd8\xa8\xd8\xa7"},
        {"\xd8\xa7 12 \xd8\xa8", "\xd8\xa8 12 \xd8\xa7"},
        {"\xd8\xa7 Best Score 3 \xd8\xa8", "\xd8\xa8 Best Score 3 \xd8\xa7"},
        {"\xd8\xa7 (\xd8\xa8)", "(\xd8\xa8) \xd8\xa7"},
        {"\xd8\xa7\n\xd8\xa8\xd8\xaa", "\xd8\xa7\n\xd8\xaa\xd8\xa8"},
        {"plain", "plain"},
        {"", ""},
        {"\xff\xd8\xa7", "\xd8\xa7\xef\xbf\xbd"}, // a broken byte becomes a replacement character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FixRightToLeft(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(engine::ToArabicIndicDigits("x 2026"), "x \xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa6");
}

TEST_F(LocalizationTest, TranslateHonoursBothFlagsOnlyInARightToLeftLanguage) {
    using engine::TranslateOptions;
    EXPECT_EQ(Localization::Translate("Test/Level", TranslateOptions{true, true}), "Level 12");
    ASSERT_TRUE(Localization::SetLanguage("Arabic"));
    const std::string text = Localization::Translate("Test/Level");
    EXPECT_EQ(Localization::Translate("Test/Level", {}), text);
    EXPECT_EQ(Localization::Translate("Test/Level", TranslateOptions{.fixRightToLeft = true}),
              "12 \xd9\x89\xd9\x88\xd8\xaa\xd8\xb3\xd9\x85\xd9\x84\xd8\xa7");
    EXPECT_EQ(Localization::Translate("Test/Level", TranslateOptions{.convertNumbers = true}),
              "\xd8\xa7\xd9\x84\xd9\x85\xd8\xb3\xd8\xaa\xd9\x88\xd9\x89 \xd9\xa1\xd9\xa2");
    EXPECT_EQ(Localization::Translate("Test/Level", TranslateOptions{true, true}),
              "\xd9\xa1\xd9\xa2 \xd9\x89\xd9\x88\xd8\xaa\xd8\xb3\xd9\x85\xd9\x84\xd8\xa7");
}

TEST(LocalizationParametersTest, FillsKnownNamesAndKeepsTheRest) {
    const std::map<std::string, std::string, std::less<>> values{{"0", "450"}, {"COMPLETION", "(3/5)"}};
    const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Spin again for {[0]} nuts?", "Spin again for 450 nuts?"},
        {"{[0]}{[0]} {[COMPLETION]}", "450450 (3/5)"},
        {"Keep {[1]} as written", "Keep {[1]} as written"},
        {"Unclosed {[0", "Unclosed {[0"},
        {"Plain {0} braces", "Plain {0} braces"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::ApplyParameters(c.text, lookup), c.expected);
    }
    EXPECT_EQ(Localization::ApplyParameters("a {[0]}", nullptr), "a {[0]}");
}

TEST(LocalizationEmptyTest, WorksWithoutData) {
    engine::ScopedLogCapture capture;
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "");
    EXPECT_FALSE(Localization::IsRightToLeft());
    EXPECT_EQ(Localization::Translate("Menus/OK"), "Menus/OK");
    EXPECT_FALSE(Localization::SetLanguageByCode("en"));
}

TEST(LocalizationGameDataTest, TheGameShipsAnEnglishTable) {
    engine::ScopedLogCapture capture;
    Localization::Reset();
    Localization::LoadFolder(std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "game/content/i18n");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
    EXPECT_EQ(Localization::TryTranslate("LocalName", "English"), "English");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    Localization::Reset();
}

TEST(LanguageNamesTest, ReadsTheTableAndIgnoresUnknownMembers) {
    engine::ScopedLogCapture capture;
    const auto entries = engine::ParseLanguageNames(R"({"Table": [
        {"LocalName": "Deutsch", "LanguageCode": "de", "EnglishName": "German", "Extra": 3},
        {"LocalName": "Portugues", "AltLanguageCode": "pt-BR", "LanguageCode": 7},
        "not an object"
    ], "Other": true})",
                                                    "names");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].localName, "Deutsch");
    EXPECT_EQ(entries[0].languageCode, "de");
    EXPECT_FALSE(entries[0].altLanguageCode.has_value());
    EXPECT_EQ(entries[0].englishName, "German");
    EXPECT_FALSE(entries[1].languageCode.has_value()); // not a string
    EXPECT_EQ(entries[1].altLanguageCode, "pt-BR");
}

TEST(LanguageNamesTest, BadTextGivesAnEmptyTableAndALogLine) {
    for (const char* text : {"", "{", "[1,2]", R"({"Table": 3})", R"({"NoTable": []})"}) {
        SCOPED_TRACE(text);
        engine::ScopedLogCapture capture;
        EXPECT_TRUE(engine::ParseLanguageNames(text, "fallback").empty());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "fallback"));
    }
}

} // namespace
