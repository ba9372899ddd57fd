/*
 * Checks the displays seen during a run (the star, coin, score and key counters, the goal banner)
 * and the fit of the run's texts on the screen. A test sets the profile, builds the scene, changes
 * the state mostly through PlayerManager, and then steps to chosen moments of the animations to
 * read texts, places and scales. Profile values meant to be there from the start are set before
 * the scene is built. Many checks come in pairs around one moment, such as a figure before and
 * after the top of its pop, so the step lengths belong to the expectations.
 */
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/RunDisplayLayout.h"
#include "game/framework/KXTime.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QCoinUI.h"
#include "game/ui/QGoalCanvas.h"
#include "game/ui/QKeyUI.h"
#include "game/ui/QMissionUI.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QScoreUI.h"
#include "game/ui/QStarUI.h"
#include "game/ui/QTutorialManager.h"
#include "tests/game/ui/GoalsFixture.h"
#include "tests/game/ui/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace ui_test {
namespace {

using game::PlayerManager;

// The gameplay scene's counters, banner and pause button, over a scripted profile.
class RunDisplayTest : public ScreenTest {
protected:
    // Loads the terms and sets the tutorial flag before the scene exists, so the displays find
    // both when they start. The tutorial manager is left out unless asked for.
    void Build(bool tutorialDone = true, bool withTutorial = false) {
        game::content::LoadTerms();
        PlayerManager::Instance().HasFinishedTutorial = tutorialDone;
        BuildScene("Run", [withTutorial](engine::Scene&) {
            game::content::MakeRunDisplay();
            if (withTutorial) {
                engine::GameObject::Create("Tutorial").AddComponent<game::QTutorialManager>();
            }
        });
        // Taken after the build, so the times given to StepTo count from a finished scene.
        start = Now();
    }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    // Steps to a time since Build, not by a duration, so a moment already past does nothing. It
    // follows the real-time clock, which runs on while the game is paused. The small tolerance
    // keeps rounding from adding a frame.
    void StepTo(double at) {
        while (Now() - start < at - 1e-6) {
            Step();
        }
    }
    // The object must be in the scene, as the result is dereferenced without a check.
    template <class T> static T& Find() { return *engine::GameObject::FindObjectOfType<T>(); }
    static game::QMissionUI& Banner() { return Find<game::QMissionUI>(); }
    static std::string Stars() { return Find<game::QStarUI>().tm->text(); }
    static std::string Coins() { return Find<game::QCoinUI>().tm->text(); }
    static bool MaxShown() { return Find<game::QCoinUI>().maxText->gameObject().activeSelf(); }
    static float BannerY() { return engine::EnsureRectTransform(Banner().gameObject()).anchoredPosition().y; }
    static std::string BannerTerm() { return Banner().missionName->GetComponent<engine::Localize>()->term(); }
    static bool StarShown() { return Banner().starImage->gameObject().activeSelf(); }

    double start = 0;
};

TEST_F(RunDisplayTest, TwoGoalsCompletedInOneFrameGiveTwoBannersInTurn) {
    Build();
    ASSERT_EQ(Stars(), "0");
    ASSERT_FLOAT_EQ(BannerY(), game::QMissionUI::bannerOffscreenYPos);
    // The string fills the gap in the term, giving "Smash 10 crates" below; a goal without a
    // figure passes nullopt.
    PlayerManager::AddStar("Missions/TotalCratesMission", std::vector<std::string>{"10"});
    PlayerManager::AddStar("Missions/CatchACritterMission", std::nullopt);
    EXPECT_EQ(BannerTerm(), "Missions/TotalCratesMission");
    EXPECT_EQ(Banner().missionName->text(), "Smash 10 crates  ");
    // Only the waiting banner is queued; the one on show has already left the queue.
    ASSERT_EQ(Banner().missionQueue.size(), 1u);

    StepTo(0.55);
    EXPECT_FLOAT_EQ(BannerY(), 50);
    EXPECT_FALSE(StarShown());
    EXPECT_EQ(Stars(), "0") << "the count waits for the star to land";
    StepTo(1.0);
    EXPECT_TRUE(StarShown());
    StepTo(1.35);
    EXPECT_EQ(Stars(), "1") << "two stars less the one still queued";
    StepTo(2.65);
    EXPECT_FLOAT_EQ(BannerY(), game::QMissionUI::bannerOffscreenYPos);
    EXPECT_EQ(BannerTerm(), "Missions/TotalCratesMission") << "banners never overlap";
    StepTo(3.0);
    EXPECT_EQ(BannerTerm(), "Missions/CatchACritterMission");
    EXPECT_TRUE(Banner().missionQueue.empty());
    // Both stars were counted from the start and the queue is now empty, so the counter can show 2
    // - 0 = 2.
    StepTo(4.3);
    EXPECT_EQ(Stars(), "2");
    StepTo(6.0);
    EXPECT_FALSE(Banner().ShowingBanner());
    EXPECT_FALSE(StarShown());
}

TEST_F(RunDisplayTest, ABannerStandsStillWhileTheGameIsPaused) {
    Build();
    PlayerManager::AddStar("Missions/TotalCratesMission", std::vector<std::string>{"10"});
    StepTo(0.3);
    game::KXTime::Pause(this);
    // 3.7 s pass on the real clock, longer than a whole banner needs, but the banner stays at its
    // 0.3 s.
    StepTo(4.0);
    EXPECT_FALSE(StarShown());
    EXPECT_EQ(Stars(), "0");
    game::KXTime::UnPause(this);
    // 0.3 s before the pause and 0.45 s after it make 0.75 s of banner time, enough for the star
    // to show.
    StepTo(4.45);
    EXPECT_TRUE(StarShown());
}

TEST_F(RunDisplayTest, AnEmptyNameOnlyRefreshesTheStarCounter) {
    Build();
    // The star still counts. With no banner queued the counter goes straight to 1.
    PlayerManager::AddStar("", std::nullopt);
    EXPECT_FALSE(Banner().ShowingBanner());
    StepTo(0.4);
    EXPECT_EQ(Stars(), "1");
    EXPECT_FLOAT_EQ(BannerY(), game::QMissionUI::bannerOffscreenYPos);
}

TEST_F(RunDisplayTest, TheFirstBannerAsksForTheMissionLessonOnce) {
    // Set before Build, so the scene starts with the lesson still to be given.
    PlayerManager::Instance().HasSeenMissionTutorial = false;
    Build(true, true);
    PlayerManager::AddStar("Missions/TotalCratesMission", std::vector<std::string>{"10"});
    StepTo(1.0);
    EXPECT_FALSE(PlayerManager::Instance().HasSeenMissionTutorial) << "asked after the star has landed";
    // A generous wait for the rest of the banner and for the lesson that follows it.
    StepTo(20.0);
    EXPECT_TRUE(PlayerManager::Instance().HasSeenMissionTutorial);
}

TEST_F(RunDisplayTest, WithoutATutorialInTheSceneBannersStillRun) {
    Build();
    PlayerManager::AddStar("Missions/TotalCratesMission", std::vector<std::string>{"10"});
    // Longer than one full banner, which has left the screen by 2.65 s in the test of two goals.
    StepTo(3.5);
    EXPECT_FALSE(Banner().ShowingBanner());
    EXPECT_EQ(Stars(), "1");
}

// A pop over a running pop starts afresh, so the counter never stays enlarged; the figure may go below 0.
TEST_F(RunDisplayTest, TheStarCounterShowsTheCountLessTheQueuedBanners) {
    Build();
    auto& counter = Find<game::QStarUI>();
    // The pop scales the parent of the text, so that is the scale to watch.
    const engine::Transform& popped = *counter.tm->transform().parent();
    struct Case {
        std::uint32_t stars;
        int queued;
        const char* shown;
    };
    // 5 - 2 = 3 and 0 - 1 = -1. The star count is unsigned, so the second case would show a huge
    // number if the difference were not signed.
    for (const Case& c : {Case{5, 2, "3"}, Case{0, 1, "-1"}, Case{7, 0, "7"}}) {
        SCOPED_TRACE(c.shown);
        PlayerManager::Instance().StarCount = c.stars;
        counter.UpdateStarUI(c.queued);
        StepRealSeconds(0.1f);
        EXPECT_GT(popped.localScale().x, 1.1f);
        // Called again while enlarged: a pop that took the present scale for its resting one would
        // not end at exactly 1.
        counter.UpdateStarUI(c.queued);
        StepRealSeconds(0.4f);
        EXPECT_EQ(Stars(), c.shown);
        EXPECT_FLOAT_EQ(popped.localScale().x, 1);
    }
}

TEST_F(RunDisplayTest, TheWalletSignShowsAtTheCapAtOnceAndTheStrongboxLiftsIt) {
    PlayerManager::Instance().CoinCount = 499;
    Build();
    ASSERT_EQ(Coins(), "499");
    ASSERT_FALSE(MaxShown());
    // 499 + 5 would be 504, but the wallet stops at 500.
    PlayerManager::AddCoins(5);
    EXPECT_TRUE(MaxShown()) << "before the pop";
    EXPECT_EQ(Coins(), "499");
    StepRealSeconds(0.12f);
    EXPECT_EQ(Coins(), "500") << "written at the top of the pop";
    StepRealSeconds(0.15f);
    EXPECT_FLOAT_EQ(Find<game::QCoinUI>().tm->transform().localScale().x, 1);

    PlayerManager::SubtractCoins(20);
    EXPECT_FALSE(MaxShown());
    StepRealSeconds(0.12f);
    EXPECT_EQ(Coins(), "480") << "spending pops the same way";

    // 480 + 100 reaches the cap again, which brings the sign back for the strongbox to remove.
    PlayerManager::AddCoins(100);
    ASSERT_TRUE(MaxShown());
    PlayerManager::Instance().StarCount = 18;
    PlayerManager::UnlockTreasure(game::Treasure::Strongbox);
    EXPECT_FALSE(MaxShown()) << "the cap is higher now";
}

TEST_F(RunDisplayTest, DuringTheTutorialTheScoreStaysEmptyAndTheFirstScoreComesInFromAbove) {
    Build(false);
    auto& score = Find<game::QScoreUI>();
    const float restingY = score.tm->rectTransform().anchoredPosition().y;
    EXPECT_EQ(score.tm->text(), "");
    // A change of height during the tutorial leaves the text empty.
    PlayerManager::SetHeight(4);
    StepRealSeconds(0.4f);
    EXPECT_EQ(score.tm->text(), "");

    PlayerManager::Instance().HasFinishedTutorial = true;
    PlayerManager::SetHeight(6);
    // The slide starts at the resting height with its sign turned, which puts the text above its
    // resting place.
    EXPECT_FLOAT_EQ(score.tm->rectTransform().anchoredPosition().y, -restingY) << "mirrored";
    StepRealSeconds(0.2f);
    // The figure shown is one less than the height: 6 gives 5, and 7 gives 6 below.
    EXPECT_EQ(score.tm->text(), "5");
    PlayerManager::SetHeight(7); // a pop while the slide runs leaves the slide alone
    StepRealSeconds(0.5f);
    EXPECT_FLOAT_EQ(score.tm->rectTransform().anchoredPosition().y, restingY);
    EXPECT_EQ(score.tm->text(), "6");
}

TEST_F(RunDisplayTest, InAnElevatorTheScorePopsThreeTimesFaster) {
    Build();
    auto& score = Find<game::QScoreUI>();
    auto& player = MakeWith<game::QPlayer>("Player");
    for (const bool elevator : {false, true}) {
        SCOPED_TRACE(elevator);
        player.InElevator = elevator;
        PlayerManager::SetHeight(elevator ? 20 : 10);
        StepRealSeconds(0.07f);
        // After 0.07 s only the quicker elevator pop has written its figure, so the comparison
        // must be true in the elevator and false outside it.
        EXPECT_EQ(score.tm->text() == (elevator ? "19" : "9"), elevator);
        // By now the slower pop has passed its top as well, and both figures are there.
        StepRealSeconds(0.3f);
        EXPECT_EQ(score.tm->text(), elevator ? "19" : "9");
    }
}

TEST_F(RunDisplayTest, TheKeyGrowsInWhenTakenAndShrinksAwayWhenUsed) {
    Build();
    auto& key = *Find<game::QKeyUI>().image;
    // The key is hidden by its alpha and not by switching the object off.
    EXPECT_FLOAT_EQ(key.color().a, 0);
    PlayerManager::GiveKey();
    // It begins at one and a half times its size and settles to 1.
    EXPECT_FLOAT_EQ(key.transform().localScale().x, 1.5f);
    StepRealSeconds(0.32f);
    EXPECT_FLOAT_EQ(key.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(key.color().a, 1);
    PlayerManager::RemoveKey();
    StepRealSeconds(0.27f);
    EXPECT_LT(key.transform().localScale().x, 0.6f);
    StepRealSeconds(0.1f);
    // The scale is put back once the key has shrunk away, so only the alpha keeps it hidden.
    EXPECT_FLOAT_EQ(key.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(key.color().a, 0) << "hidden, ready for the next key";
}

// The texts of a screen, by name, whose box runs past the edge of the screen's canvas.
std::vector<std::string> TextsOffTheCanvas(const engine::Component& screen) {
    const auto* canvas = screen.GetComponentInParent<engine::Canvas>();
    // Corner 0 is used as the lower left and corner 2 as the upper right; together they bound the
    // screen.
    const auto edge = engine::EnsureRectTransform(canvas->rootCanvas().gameObject()).GetWorldCorners();
    // Forgives rounding in the layout, so a text lying exactly on the edge passes.
    constexpr float Slack = 0.5f;
    std::vector<std::string> off;
    for (const engine::Text* text : canvas->rootCanvas().GetComponentsInChildren<engine::Text>(true)) {
        for (const engine::Vector3& corner : text->rectTransform().GetWorldCorners()) {
            if (corner.x < edge[0].x - Slack || corner.x > edge[2].x + Slack || corner.y < edge[0].y - Slack ||
                corner.y > edge[2].y + Slack) {
                off.push_back(text->gameObject().name());
                // One corner outside is enough, and stopping here lists each text once.
                break;
            }
        }
    }
    return off;
}

// Every text of the run's screens, the goal rows and the all-complete texts among them, stays on the screen.
TEST_F(RunDisplayTest, TheRunsScreensKeepEveryTextOnTheScreen) {
    game::content::LoadTerms();
    // The goals and the flag that shows them are set before the scene is built, because the goals
    // panel needs rows to lay out. Build is not used, as it makes only the run display.
    ScriptProfile(true, ThreeGoals(), {0, 1, 2}, 1);
    PlayerManager::ShowMissions = true;
    BuildScene("Run", [](engine::Scene&) {
        game::content::MakeRunDisplay();
        game::content::MakeGoalsPanel();
        game::content::MakeOverlayManager().overlays.push_back(&game::content::MakePauseScreen());
    });
    StepRealSeconds(1.7f); // the goal rows are in
    ASSERT_TRUE(game::QGoalCanvas::Instance);
    ASSERT_TRUE(game::QPauseOverlay::Instance);
    // Paused so that the pause screen is up and laid out when its texts are measured.
    game::QPauseOverlay::Instance->Pause();
    StepRealSeconds(0.3f);
    // Comparing with an empty list makes a failure print the names of the texts that run over.
    EXPECT_EQ(TextsOffTheCanvas(Find<game::QCoinUI>()), std::vector<std::string>{});
    EXPECT_EQ(TextsOffTheCanvas(*game::QGoalCanvas::Instance), std::vector<std::string>{});
    EXPECT_EQ(TextsOffTheCanvas(*game::QPauseOverlay::Instance), std::vector<std::string>{});
}

} // namespace
} // namespace ui_test
