#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/Localize.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using engine::Localization;

class LocalizeComponentTest : public ::testing::Test {
protected:
    LocalizeComponentTest() {
        engine::LanguageSource source;
        const auto english = source.AddLanguage({"English", "en"});
        const auto arabic = source.AddLanguage({"Arabic", "ar", true, true});
        source.SetText(english, "Popup/PayForSpin", "Spin again for {[0]} nuts?");
        source.SetText(english, "Missions/Climb", "Climb {[0]} rows{[COMPLETION]}");
        source.SetText(english, "Menus/OK", "OK");
        source.SetText(english, "Shop/Nuts", "nuts");
        source.SetText(arabic, "Menus/OK", "\xd9\x85\xd9\x88\xd8\xa7\xd9\x81\xd9\x82");
        source.SetText(arabic, "Popup/PayForSpin", "{[0]} ?");
        Localization::Install(std::move(source));

        object = &engine::GameObject::Create("label");
        text = &object->AddComponent<engine::Text>();
    }
    ~LocalizeComponentTest() override { Localization::Reset(); }

    engine::ScopedLogCapture capture;
    engine::App app;
    engine::GameObject* object = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(LocalizeComponentTest, ShowsTheTermAndFollowsTheLanguage) {
    auto& localize = object->AddComponent<engine::Localize>();
    localize.SetTerm("Menus/OK");
    EXPECT_EQ(text->text(), "OK");
    Localization::SetLanguageByCode("ar");
    EXPECT_EQ(text->text(), "\xd9\x85\xd9\x88\xd8\xa7\xd9\x81\xd9\x82");

    // While disabled it does not follow; enabling shows the current language again.
    localize.SetEnabled(false);
    Localization::SetLanguageByCode("en");
    EXPECT_EQ(text->text(), "\xd9\x85\xd9\x88\xd8\xa7\xd9\x81\xd9\x82");
    localize.SetEnabled(true);
    EXPECT_EQ(text->text(), "OK");
}

TEST_F(LocalizeComponentTest, ParametersFillTheTextAndRefreshIt) {
    auto& localize = object->AddComponent<engine::Localize>();
    auto& parameters = object->AddComponent<engine::LocalizeParams>();
    parameters.SetParameterValue("0", "450", false);
    localize.SetTerm("Popup/PayForSpin");
    EXPECT_EQ(text->text(), "Spin again for 450 nuts?");

    localize.SetTerm("Missions/Climb");
    EXPECT_EQ(text->text(), "Climb 450 rows{[COMPLETION]}"); // not set yet: kept as written
    parameters.SetParameterValue("COMPLETION", " (3/5)", false);
    EXPECT_EQ(text->text(), "Climb 450 rows (3/5)");
    parameters.SetParameterValue("0", "Shop/Nuts"); // a term as a value is translated
    EXPECT_EQ(text->text(), "Climb nuts rows (3/5)");
    EXPECT_EQ(parameters.GetParameterValue("COMPLETION"), " (3/5)");
    EXPECT_FALSE(parameters.GetParameterValue("1").has_value());
}

TEST_F(LocalizeComponentTest, DashEmptiesOnceAndThenLeavesTheTextAlone) {
    auto& localize = object->AddComponent<engine::Localize>();
    text->SetText("before");
    localize.SetTerm("-");
    EXPECT_EQ(text->text(), "");
    text->SetText("YES");
    Localization::SetLanguageByCode("ar");
    EXPECT_EQ(text->text(), "YES");

    localize.SetTerm("");
    text->SetText("plain");
    localize.OnLocalize();
    EXPECT_EQ(text->text(), "plain");
}

TEST_F(LocalizeComponentTest, UnknownTermShowsItself) {
    auto& localize = object->AddComponent<engine::Localize>();
    localize.SetTerm("Popup/Missing");
    EXPECT_EQ(text->text(), "Popup/Missing");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Popup/Missing"));
}

TEST_F(LocalizeComponentTest, WorldTextsAreLocalizedToo) {
    engine::GameObject& slam = engine::GameObject::Create("slam");
    auto& mesh = slam.AddComponent<engine::TextMesh>();
    slam.AddComponent<engine::Localize>().SetTerm("Menus/OK");
    EXPECT_EQ(mesh.text(), "OK");
}

TEST_F(LocalizeComponentTest, LocalizedStringsTranslate) {
    const engine::LocalizedString address{"Menus/OK", true, false};
    EXPECT_EQ(address.Translate(), "OK");
}

} // namespace
