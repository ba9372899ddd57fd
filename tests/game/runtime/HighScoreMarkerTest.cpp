/*
 * Checks when the banner at the best height is shown, how it scrolls and when passing it
 * celebrates. BuildWithBest sets the best score, portal row and tutorial flag before building the
 * scene, so they are in place when the marker starts. RiseTo then raises the height directly, and
 * a celebration is read from two outputs: the text of the slam banner and the number of sounds
 * playing.
 */
#include "engine/i18n/Localize.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/GameSounds.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QTextSlammer.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/world/WorldGeneration.h"
#include "tests/game/runtime/GameplayFixture.h"

#include <vector>

namespace gameplay_test {
namespace {

using game::PlayerManager;
using game::QHighScoreMarker;

// A few rows are enough, because RiseTo sets the height without moving the player through the map.
const std::vector<std::string> kFloor = {".....", ".....", ".....", "#####"};

// The marker in a scene with the slam banner and the sound vocabulary, so celebrations can be counted.
class HighScoreMarkerTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        game::content::RegisterGameSounds();
    }

    // With a best of 40 the default portal row of 60 keeps the marker, while row 39 makes it
    // remove itself.
    void BuildWithBest(std::uint32_t best, int portalRow = 60, bool fromTutorialPortal = false) {
        PlayerManager::Instance().BestScore = best;
        // One test can build several scenes in a loop, so the static run data is cleared for each.
        PlayerManager::ResetRunData();
        game::QGameManager::ComingFromTutorial = fromTutorialPortal;
        game::WorldGeneration::SetPortalY(portalRow);
        Build(kFloor, 2, 0, {true, false, true});
        engine::GameObject& canvas = game::content::MakeScreenCanvas("Banner Canvas", 40);
        engine::Text& text = game::content::MakeTermText("Slam", canvas.transform(), "-", 120);
        // The text starts hidden so that Slams can take a visible text as proof of a slam.
        text.gameObject().SetActive(false);
        slammer = &canvas.AddComponent<game::QTextSlammer>();
        slammer->text = text;
        // A service of this app's own: one destroyed with an earlier app is not made again.
        MakeWith<game::QAudioManager>("Audio Service");
        auto& audio = MakeWith<game::QZubAudioManager>("Audio");
        game::content::AssignGameplaySounds(audio);
        Step();
    }

    engine::GameObject* Banner() const {
        return banner ? &banner->gameObject() : nullptr;
    }
    // Celebrations so far: each slams the term and plays one sting.
    int Slams() const {
        // Reads the text as it is now, so the answer is 0 or 1 and not a tally. A repeated
        // celebration shows up in the sound count of RiseTo instead.
        const auto* term = slammer->text->GetComponent<engine::Localize>();
        return slammer->text->gameObject().activeSelf() && term->term() == QHighScoreMarker::HighScoreTerm ? 1 : 0;
    }
    // Rises the run height to the given rows, one row at a time, and counts the stings played meanwhile.
    int RiseTo(std::uint32_t rows) {
        const int before = game::QAudioManager::PlayingSfxCount();
        // SetHeight takes one more than the height TotalHeight reports, so going from 40 to 41 is
        // the single call SetHeight(42). No frame runs inside the loop, and a target already
        // reached gives 0.
        for (std::uint32_t h = PlayerManager::TotalHeight() + 1; h <= rows; ++h) {
            PlayerManager::SetHeight(h + 1);
        }
        return game::QAudioManager::PlayingSfxCount() - before;
    }

    game::QTextSlammer* slammer = nullptr;
};

TEST_F(HighScoreMarkerTest, WithNoBestThereIsNoBannerAndNoCelebration) {
    BuildWithBest(0);
    // A best of zero hides the banner but leaves the marker in place.
    ASSERT_TRUE(QHighScoreMarker::Instance);
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_EQ(RiseTo(10), 0);
    EXPECT_EQ(Slams(), 0);
    EXPECT_FALSE(QHighScoreMarker::TriggeredHighscoreThisRun);
}

TEST_F(HighScoreMarkerTest, TheBannerStandsAtTheBestRowAndTheFirstRowPastItCelebratesOnce) {
    BuildWithBest(40);
    ASSERT_TRUE(QHighScoreMarker::Instance);
    ASSERT_TRUE(Banner()->activeSelf());
    const engine::Vector3 at = Banner()->transform().position();
    // For a best of 40 this is 8160. The factor 41 is the first height past the best, the one that
    // celebrates below.
    EXPECT_FLOAT_EQ(at.y, 41 * 192 + 288);
    // Two frames at 100 units a second move the banner about 3.3 units, which the tolerance of 4
    // covers.
    EXPECT_NEAR(at.x, engine::Camera::main()->transform().position().x, 4.0f) << "the scroll started two frames ago";

    StepSeconds(1.0);
    EXPECT_NEAR(Banner()->transform().position().x - at.x, 100.0f, 3.0f) << "100 units a second, sideways";

    EXPECT_EQ(RiseTo(40), 0) << "level with the best";
    EXPECT_EQ(Slams(), 0);
    EXPECT_EQ(RiseTo(41), 1) << "the sting";
    EXPECT_EQ(Slams(), 1);
    EXPECT_TRUE(QHighScoreMarker::TriggeredHighscoreThisRun);
    // Heights 42 to 50 all beat the best, yet none may play a second sting.
    EXPECT_EQ(RiseTo(50), 0) << "once per run";
}

TEST_F(HighScoreMarkerTest, NoMarkerWhenTheBestLiesBeyondThisWorldOrTheRunCameFromTheTutorial) {
    struct Case {
        const char* name;
        int portalRow;
        bool fromTutorialPortal;
    };
    // The second case keeps the portal row at 60, so the tutorial flag alone must remove the
    // marker.
    const std::vector<Case> cases = {
        {"portal row plus height below the best", 39, false},
        {"the tutorial's portal", 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWithBest(40, c.portalRow, c.fromTutorialPortal);
        EXPECT_FALSE(QHighScoreMarker::Instance) << "it removed itself";
        EXPECT_FALSE(Banner()->activeSelf()) << "the banner keeps the scene's state";
        QHighScoreMarker::PauseScrolling(true); // nothing to pause
        QHighScoreMarker::PauseScrolling(false);
        EXPECT_EQ(RiseTo(45), 0);
        EXPECT_EQ(Slams(), 0);
    }
}

TEST_F(HighScoreMarkerTest, AfterASecretRoomTheBannerStaysHiddenAndNothingCelebrates) {
    BuildWithBest(40);
    ASSERT_TRUE(Banner()->activeSelf());
    // Hiding the visuals this way lasts: the later call must not bring the banner back, and
    // heights 41 to 45 pass in silence.
    marker->TurnOffVisuals();
    QHighScoreMarker::SetVisualStateBasedOnHeight(false); // leaving the room shows nothing again
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_EQ(RiseTo(45), 0);
    EXPECT_EQ(Slams(), 0);
}

TEST_F(HighScoreMarkerTest, PausingHoldsTheScrollUntilResumed) {
    BuildWithBest(40);
    QHighScoreMarker::PauseScrolling(true);
    const float x = Banner()->transform().position().x;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Banner()->transform().position().x, x);
    QHighScoreMarker::PauseScrolling(false);
    StepSeconds(1.0);
    // A full second was spent paused, so a scroll that caught up on resuming would be near 200
    // here.
    EXPECT_NEAR(Banner()->transform().position().x - x, 100.0f, 3.0f);
}

} // namespace
} // namespace gameplay_test
