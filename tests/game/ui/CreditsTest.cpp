/*
 * Tests the credits roll from its text format up to the whole scene. Static functions split the
 * credits text into lines, cut out each line's key and choose its kind. The roll makes an item
 * from the template of that kind, places it under the newest one with a gap that depends on both
 * kinds, and starts over after the last line. The fixture supplies small templates and a few
 * words, BuildRoll makes the scene, and RollUntil runs frames until enough items are visible.
 * Other tests cover the music, the wait for the fade, the exit and the game's own credits.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/CreditsContent.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/ui/QCreditTextScroll.h"
#include "game/ui/QCreditsScene.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::QCreditTextScroll;
using Kind = QCreditTextScroll::CreditItem;
using LineKind = QCreditTextScroll::LineKind;

TEST(CreditLinesTest, KeysChooseTheirKindByTheFirstPartFoundInOrder) {
    struct Case {
        const char* line;
        std::optional<LineKind> kind;
    };
    // The rows fix the order of the search. An image part is decided before the headings, so
    // x_image_h1 has no kind instead of being a heading. Among the images game comes before dev,
    // and hqo before jq; among the headings h1 comes before h2. The key ends at the first tab, so
    // the _h1 after it does not count, while a carriage return at its end does no harm. The second
    // value of a LineKind marks a spacer.
    const Case cases[] = {
        {"made_h1", LineKind{Kind::Heading1}},
        {"a_h1_b_h2\tfurther fields are ignored", LineKind{Kind::Heading1}},
        {"x_h1\r", LineKind{Kind::Heading1}},
        {"engine_h2", LineKind{Kind::Heading2}},
        {"gap_space", LineKind{Kind::Normal, true}},
        {"team", LineKind{Kind::Normal}},
        {"", LineKind{Kind::Normal}},
        {"tab\t_h1", LineKind{Kind::Normal}},
        {"logo_image_game", LineKind{Kind::GameImage}},
        {"logo_image_game_dev_h1", LineKind{Kind::GameImage}},
        {"team_dev_image", LineKind{Kind::DevImage}},
        {"x_jq_hqo_image", LineKind{Kind::HQOImage}},
        {"x_jq_image", LineKind{Kind::JQImage}},
        {"x_image_h1", std::nullopt},
        {"_image", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(QCreditTextScroll::KindOf(QCreditTextScroll::KeyOf(c.line)), c.kind);
    }
}

TEST(CreditLinesTest, LinesEndAtLineFeedsOnlyAndKeepTheirCarriageReturns) {
    // The line feed at the end opens one more, empty line, and an empty text is one empty line,
    // not none.
    EXPECT_EQ(QCreditTextScroll::SplitLines("a_h1\r\nb\n\nc\n"),
              (std::vector<std::string>{"a_h1\r", "b", "", "c", ""}));
    EXPECT_EQ(QCreditTextScroll::SplitLines(""), std::vector<std::string>{""});
    // The key stops before the tab but keeps its carriage return.
    EXPECT_EQ(QCreditTextScroll::KeyOf("key\r\tnote"), "key\r");
}

// A roll on a whole-screen canvas with small templates: texts 800 × 50 at size 40 (24 units a character,
// 48 a line), logos 300 × 200.
class CreditsTest : public ui_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::LanguageSource source;
        const std::size_t english = source.AddLanguage({"English", "en"});
        source.SetText(english, "Credits/a_h1", "Heading");
        source.SetText(english, "Credits/b", "Line");
        source.SetText(english, "Credits/n1", "One");
        source.SetText(english, "Credits/n2", "Two");
        source.SetText(english, "Credits/x_h1", "Big");
        source.SetText(english, "Credits/y_h2", "Small");
        // Has a translation that is empty, unlike the key "missing", which has none at all; both
        // must end up blank.
        source.SetText(english, "Credits/empty", "");
        // At 24 units a letter, 130 letters ask for 3120 units on one line, more than the roll is
        // wide.
        source.SetText(english, "Credits/wide", std::string(130, 'w'));
        engine::Localization::Install(std::move(source));
    }

    void BuildRoll(std::optional<std::string> text, bool withScene = false) {
        // Without a text nothing is registered, which is how the test for missing credits gets its
        // case.
        if (text) {
            engine::Resources::Register(QCreditTextScroll::CreditsResource, std::make_shared<std::string>(*text));
        }
        BuildScene("Credits", [this, withScene](engine::Scene&) {
            engine::GameObject& canvas = Make("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& scroller = Make("Roll", &canvas.transform());
            engine::RectTransform& area = engine::EnsureRectTransform(scroller);
            // Anchors in opposite corners and no extra size stretch the roll over the whole
            // canvas, so H and W give the canvas size.
            area.SetAnchors({0, 0}, {1, 1});
            area.SetSizeDelta({0, 0});
            roll = &scroller.AddComponent<QCreditTextScroll>();
            roll->creditsMusic = RegisterClip("creditsMusic", 2.0);
            roll->header1Template = &TextTemplate("H1", canvas);
            roll->header2Template = &TextTemplate("H2", canvas);
            roll->normalTextTemplate = &TextTemplate("Line", canvas);
            roll->gameLogoTemplate = &LogoTemplate("Game", canvas);
            roll->devLogosTemplate = &LogoTemplate("Dev", canvas);
            if (withScene) {
                // This component starts the scrolling after its wait. Without it a test has to
                // call SetAllowScrolling itself.
                scroller.AddComponent<game::QCreditsScene>();
            }
        });
    }

    engine::GameObject& TextTemplate(const std::string& name, engine::GameObject& canvas) {
        engine::GameObject& object = Make(name, &canvas.transform());
        engine::EnsureRectTransform(object).SetSizeDelta({800, 50});
        object.AddComponent<engine::Text>().SetFontSize(40);
        object.AddComponent<engine::Localize>();
        // The template stays hidden; it only provides the size, the font and the components for
        // the items.
        object.SetActive(false);
        return object;
    }
    engine::GameObject& LogoTemplate(const std::string& name, engine::GameObject& canvas) {
        engine::GameObject& object = Make(name, &canvas.transform());
        engine::EnsureRectTransform(object).SetSizeDelta({300, 200});
        object.AddComponent<engine::Image>();
        object.SetActive(false);
        return object;
    }

    float H() const { return engine::EnsureRectTransform(roll->gameObject()).size().y; }
    float W() const { return engine::EnsureRectTransform(roll->gameObject()).size().x; }
    std::vector<engine::RectTransform*> Items() const { return roll->Items(); }
    // An item's position is its centre, so half its height leads to either edge. Heights count
    // from the middle of the roll, which puts its bottom edge at -H() / 2.
    static float Top(const engine::RectTransform& item) { return item.anchoredPosition().y + item.size().y / 2; }
    static float Bottom(const engine::RectTransform& item) { return item.anchoredPosition().y - item.size().y / 2; }
    static std::string TextOf(const engine::RectTransform& item) {
        const auto* text = item.GetComponent<engine::Text>();
        // The marker keeps a logo apart from a text that is merely blank.
        return text != nullptr ? text->text() : "<image>";
    }

    // Rolls until that many items are on screen (or a long time has passed).
    void RollUntil(std::size_t count) {
        // The speed is in roll heights per second, so 0.5 is slow enough for several items to
        // gather before the first one leaves.
        roll->scrollSpeed = 0.5f;
        roll->SetAllowScrolling(true);
        for (int frame = 0; frame < 600 && Items().size() < count; ++frame) {
            Step();
        }
        ASSERT_EQ(Items().size(), count);
    }

    QCreditTextScroll* roll = nullptr;
};

TEST_F(CreditsTest, TheFirstItemStartsJustBelowTheBottomEdgeAndTextsGetTwentyMoreHeight) {
    BuildRoll("a_h1\nb");
    // At speed 0 the item stays where it was placed, which lets the test measure the starting
    // position itself.
    roll->scrollSpeed = 0;
    roll->SetAllowScrolling(true);
    Step(5);
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u); // it never rises, so the next line waits
    EXPECT_FLOAT_EQ(Top(*items[0]), -H() / 2);
    EXPECT_EQ(TextOf(*items[0]), "Heading");
    // The width is that of the seven letters of Heading, 7 × 24 = 168, not the template's 800. The
    // height is one line of 48 plus 20.
    EXPECT_FLOAT_EQ(items[0]->size().x, 7 * 24);
    EXPECT_FLOAT_EQ(items[0]->size().y, 48 + 20);
    EXPECT_FLOAT_EQ(items[0]->anchoredPosition().x, 0);
}

TEST_F(CreditsTest, NeighboursAreSpacedByTheirKinds) {
    struct Case {
        const char* text;
        std::vector<float> gaps; // between each item and the next
    };
    // The gap depends on both neighbours. Below a first heading it is 10 before a line, 100 before
    // the game logo and 50 before a developer logo. Above a first heading it is 150 after a line
    // but 100 after a game logo. Next to a spacer there is no gap, since the spacer's own height
    // does the separating.
    const Case cases[] = {
        {"a_h1\nb\nc_space\nd_image_game", {10, 0, 0}},
        {"n1\nx_h1\nn2\ny_h2", {150, 10, 70}},
        {"x_h1\nlogo_image_game\nx_h1\nteam_dev_image", {100, 100, 50}},
        {"y_h2\ny_h2\nlogo_image_game\nn1", {50, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BuildRoll(c.text);
        RollUntil(c.gaps.size() + 1);
        const auto items = Items();
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            // The items come oldest first, so each one lies above the next. The tolerance allows
            // for rounding over many frames of movement.
            EXPECT_NEAR(Bottom(*items[i]) - Top(*items[i + 1]), c.gaps[i], 1e-2f) << "after item " << i;
        }
    }
}

TEST_F(CreditsTest, SpacersAndUntranslatedLinesAreEmptyButKeepTheirHeight) {
    // Three ways to be blank: a spacer, a key without a translation and a key with an empty one.
    // The last line shows that ordinary text still follows them.
    BuildRoll("c_space\nmissing\nempty\nb");
    RollUntil(4);
    const auto items = Items();
    EXPECT_EQ(items[0]->size(), (engine::Vector2{800, 50 + 20})); // the template's size, 20 higher
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(*items[i]), "");
        EXPECT_EQ(items[i]->GetComponent<engine::Localize>()->term(), "-");
    }
    // The two blank texts must be treated alike and keep at least the extra 20, or the lines
    // around them would close up.
    EXPECT_FLOAT_EQ(items[1]->size().y, items[2]->size().y);
    EXPECT_GE(items[1]->size().y, 20);
    EXPECT_EQ(items[3]->GetComponent<engine::Localize>()->term(), "Credits/b");
    EXPECT_FALSE(log.Contains("Credits/missing")); // looked up quietly
}

TEST_F(CreditsTest, ATextWiderThanTheRollIsClampedToFourFifthsOfItsWidthAndGrowsToItsLines) {
    BuildRoll("wide");
    RollUntil(1);
    const engine::RectTransform& item = *Items()[0];
    EXPECT_FLOAT_EQ(item.size().x, 0.8f * W());
    const auto& text = *item.GetComponent<engine::Text>();
    // Makes sure that the narrower width really wraps into more lines. Otherwise the next check
    // could not tell a height measured at the clamped width from one measured at the full width.
    EXPECT_GT(text.GetPreferredValues(0.8f * W()).y, text.GetPreferredValues(W()).y);
    EXPECT_FLOAT_EQ(item.size().y, text.GetPreferredValues(0.8f * W()).y + 20);
}

TEST_F(CreditsTest, OneLineAFrameAndTheRollStartsOverAfterTheLastItemLeaves) {
    BuildRoll("x_h1\nb");
    roll->scrollSpeed = 2;
    roll->SetAllowScrolling(true);
    std::vector<std::string> made;
    const engine::RectTransform* newest = nullptr;
    std::size_t mostOnScreen = 0;
    float restartY = 0;
    for (int frame = 0; frame < 200 && made.size() < 3; ++frame) {
        const std::size_t before = Items().size();
        Step();
        const auto items = Items();
        // Even at this high speed a single frame may add no more than one item.
        EXPECT_LE(items.size(), before + 1);
        mostOnScreen = std::max(mostOnScreen, items.size());
        // Seen items are renamed, so a new one is told apart even where it reuses a gone one's memory.
        if (!items.empty() && items.back()->gameObject().name() != "seen") {
            newest = items.back();
            newest->gameObject().SetName("seen");
            made.push_back(TextOf(*newest));
            // Read in the frame in which the item appears, so its later movement does not enter
            // the check below.
            restartY = newest->anchoredPosition().y;
        }
    }
    // The second Big belongs to the next pass over the same two lines.
    EXPECT_EQ(made, (std::vector<std::string>{"Big", "Line", "Big"}));
    EXPECT_LE(mostOnScreen, 2u);
    // The new pass's heading sits under a Normal line: 150 below the bottom edge, risen one frame.
    const float h = newest->size().y;
    // The position is the item's centre, so half its height is taken off too. At speed 2 one frame
    // lifts it by H × 2 × kFrame.
    EXPECT_NEAR(restartY, -H() / 2 - h / 2 - 150 + H() * 2 * kFrame, 1e-2f);
}

TEST_F(CreditsTest, AnImageKeyWithoutItsKindIsSkippedWithALogLine) {
    // The middle key asks for an image but names no known kind, so KindOf gives no value for it.
    BuildRoll("a_h1\nbad_image\nb");
    RollUntil(2);
    const auto items = Items();
    EXPECT_EQ(TextOf(*items[0]), "Heading");
    EXPECT_EQ(TextOf(*items[1]), "Line");
    EXPECT_NEAR(Bottom(*items[0]) - Top(*items[1]), 10, 1e-2f); // spaced as if the bad line were not there
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "bad_image"));
}

TEST_F(CreditsTest, AMissingCreditsTextGivesAnEmptyRollAndOneErrorLine) {
    BuildRoll(std::nullopt);
    roll->scrollSpeed = 1;
    roll->SetAllowScrolling(true);
    // The text stays missing for all 120 frames but may be reported only once, not on every
    // attempt to make an item.
    Step(120);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "credits"));
}

TEST_F(CreditsTest, TheMusicLoopsOnTheMainChannelAtAQuarterVolume) {
    BuildRoll("b");
    const auto music = game::QAudioManager::GetMusic(0);
    ASSERT_TRUE(music);
    EXPECT_EQ(Starts("creditsMusic"), 1);
    EXPECT_FLOAT_EQ(LastVolume("creditsMusic"), 0.25f);
    bool looping = false;
    for (const auto& start : device().starts()) {
        // Starts of other clips leave the value alone, so the flag of the last creditsMusic start
        // remains.
        looping = start.clip == "creditsMusic" ? start.loop : looping;
    }
    EXPECT_TRUE(looping);
}

TEST_F(CreditsTest, TheRollWaitsOneAndAHalfSecondsOfRealTimeWhileTheScreenFadesIn) {
    game::content::RegisterPrefabs();
    engine::Time::SetTimeScale(0); // real time, whatever the engine's clock does
    BuildRoll("a_h1\nb", true);
    ASSERT_TRUE(game::QScreenFade::Instance);
    const game::QScreenFade& cover = *game::QScreenFade::Instance;
    ASSERT_TRUE(cover.backing && cover.loadingText);
    // The loading text goes first (0.2 s), then the cover clears over 1 s and hands input back a fifth of
    // the way through.
    struct Look {
        float at; // real seconds since the scene started
        bool blocks;
        float cover; // the cover's alpha, or -1 when only partly clear
        bool text;   // the loading text still shows
        bool rolling;
    };
    // The moments lie on both sides of each change. The text is gone at 0.2 s and the cover clears
    // from there until 1.2 s. Input returns a fifth of the way through, at 0.2 + 0.2 = 0.4 s,
    // between the looks at 0.35 and 0.45. The roll starts at 1.5 s, between the last two looks,
    // well after the cover is clear.
    const Look looks[] = {
        {0.05f, true, 1, true, false},   {0.35f, true, -1, false, false}, {0.45f, false, -1, false, false},
        {1.30f, false, 0, false, false}, {1.45f, false, 0, false, false}, {1.55f, false, 0, false, true},
    };
    float now = kFrame; // building the scene stepped one frame
    for (const Look& look : looks) {
        // The times in the table are absolute, so only the difference from the previous look is
        // stepped.
        StepRealSeconds(look.at - now);
        now = look.at;
        SCOPED_TRACE(look.at);
        EXPECT_EQ(cover.BlocksInput(), look.blocks);
        if (look.cover >= 0) {
            EXPECT_NEAR(cover.backing->color().a, look.cover, 1e-3f);
        } else {
            EXPECT_GT(cover.backing->color().a, 0.01f);
            EXPECT_LT(cover.backing->color().a, 0.99f);
        }
        EXPECT_EQ(cover.loadingText->color().a > 0.01f, look.text);
        EXPECT_EQ(roll->AllowScrolling(), look.rolling);
        EXPECT_EQ(Items().empty(), !look.rolling);
        EXPECT_EQ(roll->GetComponent<game::QCreditsScene>() == nullptr, look.rolling); // gone once it started it
    }
}

TEST_F(CreditsTest, TheBackKeyOrTheExitButtonGoesToTheTitleOnceWithTheBackwardSound) {
    for (const bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "exit button");
        // Both ways out are tried in one test, so the fixture is rebuilt for each. The second pass
        // then starts with no exit under way and with its own count of sounds.
        Reset();
        SetUp();
        BuildRoll("b");
        if (backKey) {
            PressBack();
            // The exit is already under way, so the second press must not play the sound again.
            PressBack();
        } else {
            roll->ExitCredits();
        }
        EXPECT_TRUE(game::QEmptySceneGarbageCollector::loading);
        EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, "Title");
        EXPECT_EQ(Starts("button_backward"), 1);
    }
}

// The game's own credits: every text line has its English words and every logo line a logo.
TEST(CreditsContentTest, EveryLineOfTheCreditsShowsSomething) {
    engine::ScopedLogCapture log;
    engine::App app;
    game::content::RegisterCreditsContent();
    engine::Localization::LoadFolder(std::filesystem::path(BLOCKCLIMB_SOURCE_DIR) / "game/content/i18n");
    const auto text = engine::Resources::Load<std::string>(QCreditTextScroll::CreditsResource);
    ASSERT_TRUE(text);
    int texts = 0;
    for (const std::string& line : QCreditTextScroll::SplitLines(*text)) {
        const std::string key(QCreditTextScroll::KeyOf(line));
        SCOPED_TRACE(key);
        const auto kind = QCreditTextScroll::KindOf(key);
        // A line without a kind would be skipped by the roll and never be seen.
        ASSERT_TRUE(kind.has_value());
        // A carriage return would stay in the key and so become part of the term that is looked
        // up.
        EXPECT_EQ(line.find('\r'), std::string::npos);
        if (kind->kind == Kind::JQImage || kind->kind == Kind::HQOImage) {
            ADD_FAILURE() << "the scene has no logo of this kind";
        }
        // Spacers, logos and empty lines show no words and need no translation.
        const bool wordless = kind->spacer || kind->kind == Kind::GameImage || kind->kind == Kind::DevImage ||
                              key.empty();
        if (!wordless) {
            ++texts;
            // English is named outright, so the result does not depend on the current language.
            const auto words = engine::Localization::TryTranslate("Credits/" + key, "English");
            EXPECT_TRUE(words && !words->empty());
        }
    }
    // Guards against a credits text that is nearly empty or has only logos, which would pass the
    // loop without testing a translation.
    EXPECT_GT(texts, 5);
    engine::Localization::Reset();
}

} // namespace
