/*
 * Tests the language menu in a headless engine: how it orders the languages, builds rows of
 * buttons, labels them, tracks the selection and changes the language. The fixture installs five
 * languages; MakeMenu then assembles an inactive menu, lets the test adjust it and activates it,
 * so its fields are set before it starts. Tests drive the menu through its public methods or a
 * button's OnClicked, and read the outcome from the selection, from Localization and from the
 * journal, where the OnLanguageChosen callback writes. Localization and PlatformServices are
 * global state, so SetUp fills them and TearDown resets them around each test.
 */
#include "game/services/LanguageMenu.h"

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/ScrollerScaler.h"
#include "support/Headless.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using game::LanguageButton;
using game::LanguageMenu;
using SortType = LanguageMenu::SortType;
using Names = std::vector<std::string>;

// Each row tries one matching rule against the fixture's codes. FR must match fr whatever its
// case. The second row matches pt-BR by its AltLanguageCode, not by pt. The German row must lose
// to the LocalName that German has itself, and pt-br-x must not be taken for pt-BR. Klingon's tlh
// has no row.
constexpr const char* FallbackNames = R"json({"Table": [
    {"LocalName": "Francais", "LanguageCode": "FR", "EnglishName": "French"},
    {"LocalName": "Portugues (alt)", "LanguageCode": "pt", "AltLanguageCode": "PT-br"},
    {"LocalName": "Deutsch (table)", "LanguageCode": "de"},
    {"LocalName": "Portugues (code)", "LanguageCode": "pt-br-x"}]})json";

// Runs a function once, in its first Update.
class PressInUpdate : public engine::Component {
public:
    explicit PressInUpdate(std::function<void()> press) : press_(std::move(press)) {}
    void Update() override {
        // The member is emptied before the call runs, so later Updates find nothing left to do.
        if (press_) {
            std::exchange(press_, nullptr)();
        }
    }

private:
    std::function<void()> press_;
};

// Writes each Update into the journal.
class UpdateNote : public engine::Component {
public:
    explicit UpdateNote(support::Journal& journal) : journal_(journal) {}
    void Update() override { journal_.push_back("Update"); }

private:
    // A reference, so that the notes fall in line with what other callbacks write. The journal
    // must outlive this component.
    support::Journal& journal_;
};

class LanguageMenuTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        engine::PlatformServices::SetAnalytics(std::make_unique<engine::FakeAnalyticsSdk>());
        engine::LanguageSource source;
        for (const auto& [name, code] : std::vector<std::pair<std::string, std::string>>{
                 {"English", "en"}, {"German", "de"}, {"French", "fr"}, {"Portuguese (Brazil)", "pt-BR"},
                 {"Klingon", "tlh"}}) {
            source.AddLanguage({name, code});
        }
        // The indices follow the order of the AddLanguage calls: 0 is English, 1 is German. The
        // other three get no LocalName and so depend on the fallback table or on their plain name.
        source.SetText(0, "LocalName", "English");
        source.SetText(1, "LocalName", "Deutsch");
        // Only German has this term, which MakeMenu names as the menu's ButtonFont.
        source.SetText(1, "Fonts/Button", "GermanFont");
        engine::Localization::Install(std::move(source));
    }
    void TearDown() override {
        engine::Localization::Reset();
        engine::PlatformServices::Reset();
    }

    static std::shared_ptr<engine::Template> ButtonTemplate() {
        return std::make_shared<engine::Template>("Language Button", [](engine::GameObject& root) {
            engine::EnsureRectTransform(root);
            auto& button = root.AddComponent<LanguageButton>();
            engine::GameObject& label = engine::GameObject::Create("Label", &root.transform());
            // The label and both backgrounds are children of the button, and the tests read them
            // to see its text and whether it is marked as selected.
            button.ButtonText = &label.AddComponent<engine::Text>();
            button.SelectedBackground = &engine::GameObject::Create("Selected", &root.transform());
            button.UnselectedBackground = &engine::GameObject::Create("Unselected", &root.transform());
            // The listener checks its Ref before the call, so a click that finds no button
            // component left is ignored.
            engine::Ref<LanguageButton> clicked = &button;
            root.AddComponent<engine::Button>().onClick.AddListener([clicked] {
                if (clicked) {
                    clicked->OnClicked();
                }
            });
        });
    }

    LanguageMenu& MakeMenu(const std::function<void(LanguageMenu&)>& configure = {}) {
        engine::GameObject& object = Make("Language Menu");
        // The object stays off while the component is added and its fields are filled; activating
        // it any earlier would start the menu without its templates and container.
        object.SetActive(false);
        auto& menu = object.AddComponent<LanguageMenu>();
        menu.FallbackLanguageNames = std::make_shared<const std::string>(FallbackNames);
        menu.LanguageButtonTemplate = ButtonTemplate();
        menu.LanguageHorizontalSectionTemplate = std::make_shared<engine::Template>(
            "Language Row", [](engine::GameObject& root) { engine::EnsureRectTransform(root); });
        menu.Container = &Make("Container", &object.transform()).transform();
        menu.SubmitButton = &Make("Submit").AddComponent<engine::Button>();
        menu.ButtonFont = "Fonts/Button";
        menu.sortType = SortType::Loc;
        // Each report becomes one journal entry, so a test can count the reports and place them
        // among other events.
        menu.OnLanguageChosen.AddCallback(this, [this] { journal.push_back("OnLanguageChosen"); });
        if (configure) {
            // Runs after the defaults and before the activation, so a test may replace any field
            // and the menu still starts with the final values.
            configure(menu);
        }
        object.SetActive(true);
        Step();
        return menu;
    }

    // Finds a button by its LanguageName, not by the label it shows. A missing button throws,
    // which fails the test here instead of handing back a null.
    static LanguageButton& ButtonFor(LanguageMenu& menu, const std::string& language) {
        for (const auto& button : menu.LanguageButtons) {
            if (button->LanguageName == language) {
                return *button;
            }
        }
        throw std::runtime_error("no button for " + language);
    }
};

TEST_F(LanguageMenuTest, SortModesOrderACopyOfTheList) {
    const Names input = {"English", "German", "French", "Klingon"};
    struct Case {
        SortType type;
        Names arbitrary;
        Names expected;
    };
    // Arbitrary puts the listed names last, in the listed order, and keeps the unlisted ones in
    // front in input order: with German and English listed, French and Klingon lead. Alphabetical
    // expects German before English, which fits its own name, Deutsch; the English names would
    // sort the other way. The value 9 keeps the input order, as Loc does.
    for (const Case& c : {Case{SortType::Loc, {}, input},
                          Case{SortType::Arbitrary, {"German", "English"}, {"French", "Klingon", "German", "English"}},
                          Case{SortType::Alphabetical, {}, {"German", "English", "French", "Klingon"}},
                          Case{static_cast<SortType>(9), {}, input}}) {
        EXPECT_EQ(LanguageMenu::SortLanguages(input, c.type, c.arbitrary, 0), c.expected)
            << static_cast<int>(c.type);
    }

    const Names once = LanguageMenu::SortLanguages(input, SortType::RandomDeterministic, {}, 2019);
    engine::Random::value(); // the reseed, not the running state, decides
    EXPECT_EQ(LanguageMenu::SortLanguages(input, SortType::RandomDeterministic, {}, 2019), once);
    Names sortedOnce = once;
    // Sorting both copies compares the contents without the order, which shows that the shuffle
    // neither loses nor doubles a name.
    std::sort(sortedOnce.begin(), sortedOnce.end());
    Names sortedInput = input;
    std::sort(sortedInput.begin(), sortedInput.end());
    EXPECT_EQ(sortedOnce, sortedInput);
    // A random order must not begin with the input's first name. A free shuffle of four names
    // would leave English in front for about a quarter of the seeds, so 300 seeds make a chance
    // pass practically impossible. With two names the rule leaves one result, de before en.
    for (int seed = 1; seed <= 300; ++seed) {
        EXPECT_NE(LanguageMenu::SortLanguages(input, SortType::RandomDeterministic, {}, seed).front(), "English");
        EXPECT_NE(LanguageMenu::SortLanguages({"en", "de"}, SortType::RandomNondeterministic, {}, 0).front(), "en");
    }
    // With fewer than two names there is no other name to put first, so the list must come back
    // unchanged instead of being shuffled forever or read out of range.
    for (const Names& few : {Names{}, Names{"English"}}) {
        EXPECT_EQ(LanguageMenu::SortLanguages(few, SortType::RandomDeterministic, {}, 2019), few);
    }
}

TEST_F(LanguageMenuTest, FiveLanguagesMakeThreeRowsAndOneFiller) {
    LanguageMenu& menu = MakeMenu();
    ASSERT_EQ(menu.LanguageButtons.size(), 5u);
    engine::Transform& container = *menu.Container;
    // Two buttons go into a row, so five make 2 + 2 + 1, and the last row is filled up to two
    // children.
    ASSERT_EQ(container.childCount(), 3);
    for (engine::Transform* row : container.children()) {
        EXPECT_EQ(row->childCount(), 2);
    }
    EXPECT_EQ(container.children()[2]->children()[1]->gameObject().name(), "Dummy");
    // The filler has a RectTransform just as the button template does, so the layout can treat
    // both cells alike.
    EXPECT_NE(container.children()[2]->children()[1]->gameObject().GetComponent<engine::RectTransform>(), nullptr);
}

TEST_F(LanguageMenuTest, LabelsFallBackFromTheOwnNameToTheTableToTheName) {
    LanguageMenu& menu = MakeMenu();
    struct Case {
        std::string language;
        std::string label;
    };
    // German takes its own LocalName although the table also has a row for de. French and
    // Portuguese have none and are found in the table by code. Klingon is in neither place and
    // shows its language name.
    for (const Case& c : {Case{"German", "Deutsch"}, Case{"French", "Francais"},
                          Case{"Portuguese (Brazil)", "Portugues (alt)"}, Case{"Klingon", "Klingon"}}) {
        EXPECT_EQ(ButtonFor(menu, c.language).Text(), c.label);
    }
    // The font term is read in the button's language, not in the current one: English is current
    // and has no such term, yet the German button gets GermanFont.
    EXPECT_EQ(ButtonFor(menu, "German").ButtonText->font(), "GermanFont");
    EXPECT_EQ(ButtonFor(menu, "German").LanguageCode, "de");
    // The lookup ignores case in the alternative code too, and an unknown code gives no value,
    // which lets the caller fall back to the name.
    EXPECT_EQ(menu.GetFallbackLocalName("pT-Br"), "Portugues (alt)");
    EXPECT_EQ(menu.GetFallbackLocalName("xx"), std::nullopt);
}

TEST_F(LanguageMenuTest, TheCurrentLanguageStartsSelectedAndSubmitFollowsTheSelection) {
    LanguageMenu& menu = MakeMenu();
    LanguageButton& english = ButtonFor(menu, "English");
    // Nothing has been clicked yet: the menu finds the button of the current language by itself
    // when it is enabled.
    EXPECT_EQ(menu.CurrentSelectedLanguage.Get(), &english);
    EXPECT_TRUE(english.SelectedBackground->activeSelf());
    EXPECT_TRUE(menu.SubmitButton->interactable());

    LanguageButton& german = ButtonFor(menu, "German");
    german.OnClicked();
    EXPECT_EQ(menu.CurrentSelectedLanguage.Get(), &german);
    // Only one button may look selected, so the click on German must also switch both of English's
    // backgrounds.
    EXPECT_FALSE(english.SelectedBackground->activeSelf());
    EXPECT_TRUE(english.UnselectedBackground->activeSelf());
    // Undoes the click on German. English was the selection before it, so submitting stays
    // possible.
    menu.SelectPrevious();
    EXPECT_EQ(menu.CurrentSelectedLanguage.Get(), &english);
    EXPECT_TRUE(menu.SubmitButton->interactable());
    menu.SelectPrevious(); // nothing before: no selection, no submit
    EXPECT_FALSE(menu.CurrentSelectedLanguage);
    EXPECT_FALSE(menu.SubmitButton->interactable());

    // With no selection, none of the four ways to a change may touch the language or report. The
    // two steps give a delayed change time to appear before the journal is checked.
    menu.Submit();
    menu._Submit();
    menu.ChangeLanguage();
    menu.PopupSubmitButton();
    Step(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no language is selected"));
}

TEST_F(LanguageMenuTest, SubmitOnSelectChangesAtTheEndOfThePressesFrame) {
    LanguageMenu& menu = MakeMenu([](LanguageMenu& m) {
        // A click then submits by itself, with no press of the submit button.
        m.SubmitOnSelect = true;
        m.AnalyticsKey = "language";
    });
    LanguageButton& german = ButtonFor(menu, "German");
    MakeWith<PressInUpdate>("Press", [this, &german] {
        german.OnClicked();
        journal.push_back(engine::Localization::CurrentLanguage());
    });
    // Made after the pressing object, whose entry is expected first within the frame.
    MakeWith<UpdateNote>("Notes", journal);
    Step(2);
    // In the first frame the press notes German, so the language has already changed when
    // OnClicked returns. The report comes only after that frame's Updates, and the second frame
    // adds nothing but its Update.
    EXPECT_EQ(journal, (support::Journal{"German", "Update", "OnLanguageChosen", "Update"}));
}

TEST_F(LanguageMenuTest, AnUnknownCodeLeavesTheLanguageButStillReports) {
    LanguageMenu& menu = MakeMenu();
    LanguageButton& german = ButtonFor(menu, "German");
    german.OnClicked();
    // The LanguageName is still German, so a language that stays English shows that the change
    // goes by the code. The report is there without a further step, because ChangeLanguage is
    // called directly.
    german.LanguageCode = "xx";
    menu.ChangeLanguage();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(journal, support::Journal{"OnLanguageChosen"});
}

TEST_F(LanguageMenuTest, WithAPopupTheChangeWaitsForTheAnswerAndEitherAnswerHidesIt) {
    engine::GameObject& popup = Make("Popup");
    LanguageMenu& menu = MakeMenu([&popup](LanguageMenu& m) {
        m.DoPopup = true;
        m.Popup = &popup;
    });
    EXPECT_FALSE(popup.activeSelf()) << "the menu's enabling hides it";
    // English is both selected and current, so the menu reports at once instead of asking.
    menu.Submit(); // the current language: no question
    Step();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(journal, support::Journal{"OnLanguageChosen"});

    ButtonFor(menu, "German").OnClicked();
    menu.Submit();
    EXPECT_TRUE(popup.activeSelf());
    // This is the negative answer: it hides the question and returns to English, the selection
    // before German.
    menu.SelectPrevious();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(menu.CurrentSelectedLanguage.Get(), &ButtonFor(menu, "English"));

    ButtonFor(menu, "French").OnClicked();
    menu.Submit();
    EXPECT_TRUE(popup.activeSelf());
    // This is the positive answer: French is current before another frame runs.
    menu.PopupSubmitButton();
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "French");
    Step();
    // One entry comes from submitting English and one from French. The declined German left none.
    EXPECT_EQ(journal, (support::Journal{"OnLanguageChosen", "OnLanguageChosen"}));
}

TEST_F(LanguageMenuTest, ShowingTheMenuAgainMarksTheCurrentLanguage) {
    LanguageMenu& menu = MakeMenu();
    // This selection is never submitted, and the language then changes outside the menu. Enabling
    // the menu again must drop Klingon and follow Localization.
    ButtonFor(menu, "Klingon").OnClicked();
    engine::Localization::SetLanguage("German");
    menu.gameObject().SetActive(false);
    menu.gameObject().SetActive(true);
    EXPECT_EQ(menu.CurrentSelectedLanguage.Get(), &ButtonFor(menu, "German"));
    // Checking every button also catches a mark left behind on Klingon.
    for (const auto& button : menu.LanguageButtons) {
        EXPECT_EQ(button->SelectedBackground->activeSelf(), button->LanguageName == "German") << button->LanguageName;
    }
}

} // namespace

TEST_F(LanguageMenuTest, ButtonsWithAScrollerScalerTakeTheMenusViewportAndCurves) {
    engine::RectTransform& viewport = engine::EnsureRectTransform(Make("Viewport"));
    LanguageMenu& menu = MakeMenu([&viewport](LanguageMenu& menu) {
        menu.LanguageButtonTemplate = std::make_shared<engine::Template>("Scaled Button", [](engine::GameObject& root) {
            // The ordinary button is built into the same root first, so this one differs only by
            // its scaler.
            ButtonTemplate()->Build(root);
            root.AddComponent<game::ScrollerScaler>();
        });
        menu.ScalerRelativeRect = &viewport;
        menu.ScalingX = engine::Curve::Linear(0.25f, 0.75f);
        menu.ScalingY = engine::Curve::Linear(2, 4);
    });
    ASSERT_EQ(menu.LanguageButtons.size(), 5u);
    for (const auto& button : menu.LanguageButtons) {
        SCOPED_TRACE(button->LanguageName);
        const auto* scaler = button->GetComponent<game::ScrollerScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->ScrollViewport.Get(), &viewport);
        // The middle of a linear curve is the mean of its ends: (0.25 + 0.75) / 2 = 0.5 and (2 +
        // 4) / 2 = 3. The results differ, so exchanged curves would be noticed.
        EXPECT_FLOAT_EQ(scaler->X.Evaluate(0.5f), 0.5f);
        EXPECT_FLOAT_EQ(scaler->Y.Evaluate(0.5f), 3);
    }
}
