/*
 * Checks that the game centre reports log nothing, that the package query answers no, and that the
 * website component hands its translated address to the launcher unchanged. The website test
 * records the launcher's arguments instead of opening anything, and puts the launcher and
 * Localization back before its checks.
 */
#include "game/services/QGameCenterManager.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/services/GameCenterConstants.h"
#include "game/services/JQPopupAgreementManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(QGameCenterManagerTest, ReportsSendNothingAndThePackageQueryAnswersNo) {
    engine::ScopedLogCapture log;
    game::QGameCenterManager::ReportProgress(game::GameCenterConstants::ACH_ALL_GOALS, 1);
    game::QGameCenterManager::ReportScore();
    game::QGameCenterManager::sendAchievementProgressOnBootUp();
    game::QGameCenterManager::AuthenticateGCUser();
    EXPECT_EQ(log.Count(engine::LogLevel::Info) + log.Count(engine::LogLevel::Warning), 0u);

    EXPECT_TRUE(game::CheckURLExists::CheckURL("https://example.org"));
    EXPECT_FALSE(game::CheckURLExists::AndroidAppInstalled("org.example.game"));
    EXPECT_TRUE(log.Contains("org.example.game dont got it"));
}

TEST(OpenJQWebsiteTest, OpensTheTranslatedAddressAsItStands) {
    std::vector<std::string> opened;
    // The address is the last of the launcher's arguments; returning true reports a successful
    // launch.
    engine::Application::SetLauncher([&opened](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    engine::LanguageSource source;
    const std::size_t arabic = source.AddLanguage({"Arabic", "ar", true, true});
    source.SetText(arabic, "Dev/Website", "https://example.org/2024");
    engine::Localization::Install(std::move(source));
    engine::App app;
    auto& website = engine::GameObject::Create("Website").AddComponent<game::OpenJQWebsite>();
    // For a right-to-left language these options could reorder the address or change the digits of
    // 2024. OpenWebsite has to switch the right-to-left fix off in the field itself, as the last
    // check shows.
    website.URLTerm = {"Dev/Website", {.fixRightToLeft = true, .convertNumbers = true}};
    website.OpenWebsite();
    engine::Application::SetLauncher(nullptr);
    engine::Localization::Reset();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/2024"});
    EXPECT_FALSE(website.URLTerm.options.fixRightToLeft);
}

} // namespace
