/*
 * Checks the goals at two levels. The row tests call QGoalCanvas::SetStateForGoalItem on a
 * hand-built row and look at what it writes or hides, while GoalsPanelTest builds the whole panel
 * in a scene and follows its entry and exit by the clock. Both take their missions from the shared
 * PlayerManager, so ScriptProfile has to run before a row is filled or the scene is built. One
 * further test needs no row: it puts the roster's terms and values straight through the
 * localization.
 */
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/scenes/RunDisplayLayout.h"
#include "game/progression/missions/MissionRoster.h"
#include "game/ui/QGoalCanvas.h"
#include "tests/game/ui/GoalsFixture.h"
#include "tests/game/ui/ScreenFixture.h"

#include <optional>
#include <string>

namespace ui_test {
namespace {

using game::QGoalCanvas;

// The filler takes both sprite names as arguments, so two made-up names are enough to tell which
// one it chose.
constexpr const char* Off = "star off";
constexpr const char* On = "star on";

// A goal row as the filler reads it: a star, then a localized text with its parameters.
struct Row {
    engine::RectTransform* rect = nullptr;
    engine::Image* star = nullptr;
    engine::Text* text = nullptr;
    engine::Localize* localize = nullptr;
    engine::LocalizeParams* params = nullptr;

    // An empty result means the parameter was never set, which differs from one set to a blank, as
    // COMPLETION is for a goal without progress text.
    std::optional<std::string> Param(const char* name) const { return params->GetParameterValue(name); }
};

// Star and text are separate children of the row, and the localize components sit on the text's
// object. The returned Row holds plain pointers and owns nothing.
Row MakeRow() {
    Row row;
    engine::GameObject& root = engine::GameObject::Create("Row");
    row.rect = &engine::EnsureRectTransform(root);
    row.star = &engine::GameObject::Create("Star", &root.transform()).AddComponent<engine::Image>();
    engine::GameObject& label = engine::GameObject::Create("Text", &root.transform());
    row.text = &label.AddComponent<engine::Text>();
    row.localize = &label.AddComponent<engine::Localize>();
    row.params = &label.AddComponent<engine::LocalizeParams>();
    return row;
}

class GoalRowTest : public ScreenTest {};

// Ways for the lookup of a current goal to come up empty. EmptySlot is an ordinary state and hides
// the row silently; the other three are inconsistent data or a wrong call and hide it with a
// warning.
enum class Damage { None, EmptySlot, PastTheList, NullMission, NoSuchSlot };

// Visibility and the warning are compared in every case. The term, parameters, completion and star
// count only when shown is true, because the test returns early for a hidden row.
struct RowCase {
    const char* name;
    int missionIndex; // into ThreeGoals()
    Damage damage;
    bool shown;
    const char* term;
    std::optional<std::string> param0;
    std::optional<std::string> param1;
    std::optional<std::string> completion;
    const char* star;
    bool warns;
};

class GoalRowCaseTest : public GoalRowTest, public testing::WithParamInterface<RowCase> {};

TEST_P(GoalRowCaseTest, TheFillerWritesTheGoalOrHidesTheRow) {
    const RowCase& c = GetParam();
    auto missions = ThreeGoals();
    // Only slot 0 varies. With missionIndex 1 the same mission sits in slots 0 and 1, which does
    // no harm as only one slot is filled.
    std::array<std::int32_t, 3> current{c.missionIndex, 1, 2};
    int slot = 0;
    switch (c.damage) {
    case Damage::None:
        break;
    case Damage::EmptySlot:
        current[0] = -1;
        break;
    case Damage::PastTheList:
        // ThreeGoals returns four missions, so the valid indices are 0 to 3.
        current[0] = 9;
        break;
    case Damage::NullMission:
        missions[static_cast<std::size_t>(c.missionIndex)].reset();
        break;
    case Damage::NoSuchSlot:
        // The profile has three current slots, 0 to 2, so 3 is the first one past the end.
        slot = 3;
        break;
    }
    ScriptProfile(true, std::move(missions), current);
    Row row = MakeRow();
    row.params->SetParameterValue("0", "before", false); // a mission without values leaves it
    // This is neither Off nor On, so a star the filler forgot to write would show up in the
    // comparison.
    row.star->SetSprite("before");

    QGoalCanvas::SetStateForGoalItem(row.rect, slot, Off, On);

    EXPECT_EQ(row.rect->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "row hidden"), c.warns);
    if (!c.shown) {
        EXPECT_EQ(row.localize->term(), "") << "a hidden row is not written";
        return;
    }
    EXPECT_EQ(row.localize->term(), c.term);
    EXPECT_EQ(row.Param("0"), c.param0);
    EXPECT_EQ(row.Param("1"), c.param1);
    EXPECT_EQ(row.Param("COMPLETION"), c.completion);
    EXPECT_EQ(row.star->sprite(), c.star);
}

// The first three cases take intact missions. Mission 0 has the value 10 and the progress 3/10,
// which gets its brackets from the filler. Mission 1 has no values, so parameter 0 keeps "before",
// and its empty progress becomes a single space. Mission 2 sets both numbered parameters to 3 and
// 20 and is done, so it alone gets the On star.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalRowCaseTest,
    testing::Values(
        RowCase{"CountedWithProgress", 0, Damage::None, true, "Missions/TotalCratesMission", "10", std::nullopt,
                "(3/10)", Off, false},
        RowCase{"NoValuesLeaveTheNumberedParameters", 1, Damage::None, true, "Missions/CatchACritterMission",
                "before", std::nullopt, " ", Off, false},
        RowCase{"TwoValuesDoneAndNoProgressText", 2, Damage::None, true, "Missions/KillTurretsQuicklyMission", "3",
                "20", " ", On, false},
        RowCase{"EmptySlot", 0, Damage::EmptySlot, false, "", {}, {}, {}, Off, false},
        RowCase{"IndexPastTheList", 0, Damage::PastTheList, false, "", {}, {}, {}, Off, true},
        RowCase{"NullMission", 0, Damage::NullMission, false, "", {}, {}, {}, Off, true},
        RowCase{"NoSuchSlot", 0, Damage::NoSuchSlot, false, "", {}, {}, {}, Off, true}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// A null rect stands for the missing row; the call has to return without touching it and without
// logging an error.
TEST_F(GoalRowTest, ARowThatIsGoneIsSkipped) {
    ScriptProfile(true, ThreeGoals(), {0, 1, 2});
    QGoalCanvas::SetStateForGoalItem(nullptr, 0, Off, On);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(GoalRowTest, TheEnglishTextsShowTheGoalValuesAndTheProgress) {
    game::content::LoadTerms();
    ScriptProfile(true, ThreeGoals(), {0, 1, 2});
    Row row = MakeRow();
    QGoalCanvas::SetStateForGoalItem(row.rect, 0, Off, On);
    EXPECT_EQ(row.text->text(), "Smash 10 crates (3/10)");
    // The same row is filled again, so the values of slot 0 have to give way completely. The two
    // spaces at the end of the expected text are intended: one belongs to the term, the other is
    // the blank written for missing progress.
    QGoalCanvas::SetStateForGoalItem(row.rect, 2, Off, On);
    EXPECT_EQ(row.text->text(), "Break 3 turrets within 20 seconds  ");
}

TEST_F(GoalRowTest, EveryGoalOfTheRosterHasAnEnglishTextThatShowsItsValues) {
    game::content::LoadTerms();
    auto missions = game::MissionRoster::Build();
    std::vector<std::pair<std::string, std::vector<std::string>>> goals;
    for (const auto& mission : missions) {
        goals.emplace_back(mission->Name, mission->Parameters.value_or(std::vector<std::string>{}));
    }
    // These singular terms are added by hand, so they are covered whatever the roster holds.
    for (const char* single : {"Missions/TotalSecretRoomsMission_Single", "Missions/SingleRunPortalsMission_Single"}) {
        goals.emplace_back(single, std::vector<std::string>{"1"});
    }
    goals.emplace_back("Missions/ClearEnvQuicklyMission_Single", std::vector<std::string>{"1", "90"});
    for (const auto& goal : goals) {
        const std::string& term = goal.first;
        const std::vector<std::string>& values = goal.second;
        SCOPED_TRACE(term);
        const auto text = engine::Localization::TryTranslate(term);
        ASSERT_TRUE(text);
        // The callback plays the part of a row's parameters. A numbered name is an index into the
        // goal's values: with {"3", "20"} the name "1" gives "20" and "2" gives nothing. std::stoi
        // throws on a name without a leading number, so a term with an unexpected parameter name
        // does not pass unnoticed.
        const std::string shown = engine::Localization::ApplyParameters(*text, [&](std::string_view name) {
            if (name == "COMPLETION") {
                return std::optional<std::string>("(1/2)");
            }
            const std::size_t i = static_cast<std::size_t>(std::stoi(std::string(name)));
            return i < values.size() ? std::optional<std::string>(values[i]) : std::nullopt;
        });
        EXPECT_EQ(shown.find("{["), std::string::npos) << shown;
        EXPECT_NE(shown.find("(1/2)"), std::string::npos) << shown;
        for (const std::string& value : values) {
            EXPECT_NE(shown.find(value), std::string::npos) << shown;
        }
    }
}

// The panel of the gameplay scene at the start of a fresh run after the tutorial.
class GoalsPanelTest : public ScreenTest {
protected:
    // The terms, the profile and ShowMissions have to be set before the scene is built, because
    // the panel reads them while it starts. The clock is taken last, so the times given to StepTo
    // count from a finished scene.
    void Build(std::uint32_t stars) {
        game::content::LoadTerms();
        ScriptProfile(true, ThreeGoals(), {0, 1, 2}, stars);
        game::PlayerManager::ShowMissions = true;
        BuildScene("Run", [](engine::Scene&) { game::content::MakeGoalsPanel(); });
        ASSERT_TRUE(QGoalCanvas::Instance);
        start = engine::Time::realtimeSinceStartupAsDouble();
    }
    static QGoalCanvas& Panel() { return *QGoalCanvas::Instance; }
    static float RowX(const engine::Ref<engine::RectTransform>& row) { return row->anchoredPosition().x; }
    static float PlayScale() { return Panel().playButton->localScale().x; }
    // Steps whole frames up to a time counted from start, not from the previous call: StepTo(0.95)
    // followed by StepTo(1.35) adds only 0.4 s. The small tolerance keeps a rounding error from
    // costing an extra frame.
    void StepTo(double at) {
        while (engine::Time::realtimeSinceStartupAsDouble() - start < at - 1e-6) {
            Step();
        }
    }
    double start = 0;
};

TEST_F(GoalsPanelTest, TheRowsComeInOneByOneAndPlayLast) {
    Build(1);
    EXPECT_FALSE(game::PlayerManager::ShowMissions) << "read once";
    EXPECT_TRUE(Panel().missionGroup->activeSelf());
    EXPECT_FALSE(Panel().allCompleteText->gameObject().activeSelf());
    // A row waits 1152 to the left, slides to 0 and later leaves to 1152 on the right.
    EXPECT_FLOAT_EQ(RowX(Panel().firstMission), -1152);
    EXPECT_FLOAT_EQ(PlayScale(), 0);
    EXPECT_FLOAT_EQ(Panel().goalHeaderText->color().a, 0);
    StepTo(0.95);
    EXPECT_FLOAT_EQ(RowX(Panel().firstMission), 0) << "in at 0.5 + 0.2 + 0.2 s";
    EXPECT_LT(RowX(Panel().thirdMission), -100) << "the third starts at 0.5 + 0.6 s";
    // The rows start 0.2 s apart and take 0.2 s each, so the third runs from 1.1 s to 1.3 s. Play
    // is still growing at this point.
    StepTo(1.35);
    EXPECT_FLOAT_EQ(RowX(Panel().thirdMission), 0);
    EXPECT_LT(PlayScale(), 1);
    StepTo(1.6);
    EXPECT_FLOAT_EQ(PlayScale(), 1);
    EXPECT_FLOAT_EQ(Panel().goalHeaderText->color().a, 1);
}

TEST_F(GoalsPanelTest, WithEveryGoalCompleteOnlyTheAllCompleteTextAndPlayShow) {
    // The star count decides here, not the missions: ThreeGoals has four missions of which one
    // reports itself done, yet four stars hide the rows, while one star in the other tests shows
    // them.
    Build(4);
    EXPECT_FALSE(Panel().missionGroup->activeSelf());
    EXPECT_TRUE(Panel().allCompleteText->gameObject().activeSelf());
    StepTo(1.6);
    EXPECT_FLOAT_EQ(Panel().allCompleteText->color().a, 1);
    EXPECT_FLOAT_EQ(Panel().goalHeaderText->color().a, 0);
    EXPECT_FLOAT_EQ(PlayScale(), 1);
}

TEST_F(GoalsPanelTest, PlayPressedTwiceRunsTheExitOnce) {
    Build(1);
    StepTo(1.6);
    ASSERT_TRUE(Tap("Play"));
    // StepTo counts from start, so the moment of the first press is kept to measure the exit from
    // it.
    const double pressed = engine::Time::realtimeSinceStartupAsDouble() - start;
    StepRealSeconds(0.2f);
    Panel().OnPlay(); // Play is shrinking; the back key still reaches the panel
    StepTo(pressed + 0.5);
    ASSERT_TRUE(QGoalCanvas::Instance) << "the third row is still leaving";
    EXPECT_FLOAT_EQ(RowX(Panel().firstMission), 1152);
    StepTo(pressed + 0.7);
    EXPECT_FALSE(QGoalCanvas::Instance) << "a second exit would have kept it 0.2 s longer";
}

} // namespace
} // namespace ui_test
