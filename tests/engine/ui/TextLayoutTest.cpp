#include "engine/ui/TextLayout.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::HorizontalAlignment;
using engine::LayoutText;
using engine::TextBox;
using engine::TextLayoutSettings;
using engine::VerticalAlignment;

// At size 10 a character is 6 wide and a line 12 high.
TextLayoutSettings Size10(HorizontalAlignment h = HorizontalAlignment::Left,
                          VerticalAlignment v = VerticalAlignment::Top) {
    TextLayoutSettings settings;
    settings.fontSize = 10;
    settings.horizontal = h;
    settings.vertical = v;
    return settings;
}

std::vector<std::string> LineTexts(const engine::LaidOutText& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        std::string text;
        for (std::size_t k = 0; k < line.count; ++k) {
            text += layout.styled.characters[layout.characters[line.first + k].index].utf8;
        }
        lines.push_back(text);
    }
    return lines;
}

TEST(RichTextTest, TagsStyleCharactersAndAreNotShown) {
    const auto text = engine::ParseRichText("a<b>b<i>c</i></b><color=#FF000080>d<color=\"blue\">e</color>f</"
                                            "color><size=20>g<size=50%>h</size></size>i",
                                            10);
    EXPECT_EQ(text.visibleText, "abcdefghi");
    ASSERT_EQ(text.characters.size(), 9u);
    EXPECT_FALSE(text.characters[0].bold);
    EXPECT_TRUE(text.characters[1].bold);
    EXPECT_TRUE(text.characters[2].bold && text.characters[2].italic);
    EXPECT_EQ(text.characters[3].colorRgba, 0xFF000080u);
    EXPECT_EQ(text.characters[4].colorRgba, 0x0000FFFFu);
    EXPECT_EQ(text.characters[5].colorRgba, 0xFF000080u); // back to the outer colour
    EXPECT_FALSE(text.characters[8].colorRgba.has_value());
    EXPECT_FLOAT_EQ(text.characters[6].size, 20);
    EXPECT_FLOAT_EQ(text.characters[7].size, 5); // a percentage of the text's own size
    EXPECT_FLOAT_EQ(text.characters[8].size, 10);
}

TEST(RichTextTest, AbsurdSizesAreHeldToASaneRange) {
    engine::ScopedLogCapture capture;
    const auto text = engine::ParseRichText(
        "<size=inf>a</size><size=1e30%>b</size><size=+1e38>c</size><size=-50%>d</size>e", 10);
    ASSERT_EQ(text.characters.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text.characters[static_cast<std::size_t>(i)].size, 1000.0f) << i;
    }
    EXPECT_EQ(text.characters[3].size, 0.0f);
    EXPECT_FLOAT_EQ(text.characters[4].size, 10.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "held at"));
}

TEST(RichTextTest, UnknownOrBrokenTagsAreShownAsWritten) {
    struct Case {
        const char* text;
        const char* visible;
    };
    const Case cases[] = {
        {"1 < 2", "1 < 2"},
        {"<u>under</u>", "<u>under</u>"},
        {"<color=nonsense>x", "<color=nonsense>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"</b></color></size></link>x", "x"}, // closers without openers do nothing
        {"open <b", "open <b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ParseRichText(c.text, 10).visibleText, c.visible) << c.text;
    }
    EXPECT_EQ(engine::ParseRichText("<b>x</b>", 10, false).visibleText, "<b>x</b>");
}

TEST(RichTextTest, LinksCarryTheirIdAndVisibleText) {
    const auto text = engine::ParseRichText("Read the <link=\"textBox_priv_a\"><b>privacy</b> policy</link> "
                                            "and <link=textBox_tou_a>terms</link>.",
                                            10);
    ASSERT_EQ(text.links.size(), 2u);
    EXPECT_EQ(text.links[0].id, "textBox_priv_a");
    EXPECT_EQ(text.links[0].text, "privacy policy");
    EXPECT_EQ(text.links[1].id, "textBox_tou_a");
    EXPECT_EQ(text.links[1].text, "terms");
    EXPECT_EQ(text.characters[0].link, -1);
}

TEST(RichTextTest, CountsCharactersNotBytes) {
    const auto text = engine::ParseRichText("\xd8\xad\xd8\xb3\xd9\x86\xd8\xa7 \xe2\x82\xac", 10);
    ASSERT_EQ(text.characters.size(), 6u);
    EXPECT_EQ(text.characters[0].code, 0x062Du);
    EXPECT_EQ(text.characters[5].code, 0x20ACu);
    EXPECT_FLOAT_EQ(engine::PreferredTextWidth("\xd8\xad\xd8\xb3\xd9\x86\xd8\xa7", Size10()), 24);
}

TEST(TagColorTest, ReadsTheWrittenForms) {
    EXPECT_EQ(engine::ParseTagColor("#fff"), 0xFFFFFFFFu);
    EXPECT_EQ(engine::ParseTagColor("#12AbEf"), 0x12ABEFFFu);
    EXPECT_EQ(engine::ParseTagColor("#12abef80"), 0x12ABEF80u);
    EXPECT_EQ(engine::ParseTagColor("Yellow"), 0xFFFF00FFu);
    EXPECT_FALSE(engine::ParseTagColor("#12345").has_value());
    EXPECT_FALSE(engine::ParseTagColor("#ggg").has_value());
    EXPECT_FALSE(engine::ParseTagColor("").has_value());
}

TEST(TextLayoutTest, MeasuresWithFixedMetrics) {
    EXPECT_FLOAT_EQ(engine::PreferredTextWidth("hello", Size10()), 30);
    EXPECT_FLOAT_EQ(engine::PreferredTextWidth("ab\nlonger", Size10()), 36);
    EXPECT_FLOAT_EQ(engine::PreferredTextWidth("<b>ab</b>  ", Size10()),
                    12); // tags and trailing spaces: none
    EXPECT_FLOAT_EQ(engine::PreferredTextWidth("a<size=20>b</size>", Size10()), 18);
    EXPECT_FLOAT_EQ(engine::PreferredTextHeight("one", Size10(), 100), 12);
    EXPECT_FLOAT_EQ(engine::PreferredTextHeight("", Size10(), 100), 12);
    EXPECT_FLOAT_EQ(engine::PreferredTextHeight("a\n<size=20>b</size>", Size10(), 100), 12 + 24);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 40, {"aaa", "bbb", "ccc"}}, // "aaa bbb" needs 42
        {"aaa bbb ccc", 48, {"aaa bbb", "ccc"}},    // the space before the break is not counted
        {"abcdefghij", 24, {"abcd", "efgh", "ij"}},
        {"hi abcdefghij", 24, {"hi", "abcd", "efgh", "ij"}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"a  b", 12, {"a ", "b"}}, // the space that would not fit goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto layout = LayoutText(c.text, Size10(), {0, 0, c.width, 100});
        EXPECT_EQ(LineTexts(layout), c.lines);
    }
    TextLayoutSettings noWrap = Size10();
    noWrap.wrap = false;
    EXPECT_EQ(LineTexts(LayoutText("aaa bbb ccc", noWrap, {0, 0, 10, 100})),
              std::vector<std::string>{"aaa bbb ccc"});
    EXPECT_FLOAT_EQ(engine::PreferredTextHeight("aaa bbb ccc", Size10(), 40), 36);
}

TEST(TextLayoutTest, AlignsLinesInTheArea) {
    const TextBox area{100, 200, 60, 48}; // 10 characters wide, 4 lines high
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float firstX;
        float firstLineTop;
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 100, 248},
        {HorizontalAlignment::Right, VerticalAlignment::Top, 100 + 60 - 18, 248},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 100 + 21, 224 + 12},
        {HorizontalAlignment::GeometryCenter, VerticalAlignment::Midline, 100 + 21, 224 + 12},
        {HorizontalAlignment::Left, VerticalAlignment::Bottom, 100, 224},
        {HorizontalAlignment::Left, VerticalAlignment::Baseline, 100,
         224 + 10}, // baseline 2 above the bottom
        {HorizontalAlignment::Left, VerticalAlignment::Capline, 100,
         224 + 3}, // capitals 7 above the baseline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        const auto layout = LayoutText("abc\nde", Size10(c.h, c.v), area);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.characters[0].box.x, c.firstX);
        EXPECT_FLOAT_EQ(layout.characters[0].box.y + layout.characters[0].box.height, c.firstLineTop);
    }
}

TEST(TextLayoutTest, JustifiedSpreadsWrappedLinesAndFlushAlsoTheLast) {
    const TextBox area{0, 0, 60, 100};
    const auto justified = LayoutText("aa bb cc dd", Size10(HorizontalAlignment::Justified), area);
    ASSERT_EQ(LineTexts(justified), (std::vector<std::string>{"aa bb cc", "dd"}));
    // First line: 8 characters (48) in 60, the 12 extra go to its two spaces.
    EXPECT_FLOAT_EQ(justified.characters[3].box.x, 12 + 12);
    EXPECT_FLOAT_EQ(justified.characters[7].box.x + 6, 60);
    EXPECT_FLOAT_EQ(justified.characters[8].box.x, 0); // the paragraph's last line stays left

    const auto flush = LayoutText("aa bb", Size10(HorizontalAlignment::Flush), area);
    EXPECT_FLOAT_EQ(flush.characters[4].box.x + 6, 60);
    const auto single = LayoutText("word", Size10(HorizontalAlignment::Flush), area);
    EXPECT_FLOAT_EQ(single.characters[0].box.x, 0); // nothing to spread
}

TEST(TextLayoutTest, BoundsCoverTheShownLines) {
    const auto layout = LayoutText("abcd\nab", Size10(HorizontalAlignment::Center, VerticalAlignment::Middle),
                                   {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(layout.bounds.x, 38);
    EXPECT_FLOAT_EQ(layout.bounds.width, 24);
    EXPECT_FLOAT_EQ(layout.bounds.y, 38);
    EXPECT_FLOAT_EQ(layout.bounds.height, 24);
    const auto blank = LayoutText("  ", Size10(), {0, 0, 100, 50});
    EXPECT_FLOAT_EQ(blank.bounds.width, 0);
    EXPECT_FLOAT_EQ(blank.bounds.x, 50);
    EXPECT_FLOAT_EQ(blank.bounds.y, 25);
}

TEST(TextLayoutTest, FindsTheLinkUnderAPoint) {
    // "See " is 24 wide; the link "terms" covers x 24..54 on the first line (y 88..100).
    const auto layout =
        LayoutText("See <link=\"tou\">terms</link> or\n<link=ads>ads</link>", Size10(), {0, 0, 100, 100});
    ASSERT_EQ(layout.styled.links.size(), 2u);
    struct Case {
        float x, y;
        int link;
    };
    const Case cases[] = {{30, 94, 0},  {24, 88, 0}, {54, 100, 0}, {20, 94, -1}, {60, 94, -1},
                          {30, 80, -1}, {5, 80, 1},  {19, 77, -1}, {5, 60, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const auto link = layout.LinkAt(c.x, c.y);
        EXPECT_EQ(link ? static_cast<int>(*link) : -1, c.link);
    }
    EXPECT_EQ(layout.styled.links[1].text, "ads");
}

} // namespace
