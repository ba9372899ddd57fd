/*
 * Drives the lava frame by frame over a small stair level and checks when it kills the player and
 * a ground enemy. The player tests build the stairs, step once with the player clear of the lava,
 * set `LavaY` to 4.9 and then stand the player on a stair, so row 3 is a dip and row 5 an escape.
 * Deaths are read through the fixture, the breath countdown from the lava's own timer text, fill
 * and alphas. Time passes through the Step calls, 60 frames to a second.
 */
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "tests/game/runtime/GameplayFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace gameplay_test {
namespace {

using game::PlayerManager;

// Three stairs, one column each: rows 3, 4 and 5.
const std::vector<std::string> kStairs = {
    ".....", ".....", ".....", ".....", ".....", ".....",
    "...#.", // y 5
    "..#..", // y 4
    ".#...", // y 3
    ".....", ".....", "#####",
};
// A stair's row is its column plus 2: column 1 holds row 3, column 2 row 4 and column 3 row 5. The
// tests pair the two arguments of StandOn by this rule.
constexpr int kRow3 = 1;
constexpr int kRow4 = 2;
constexpr int kRow5 = 3;

// Counts the look changes it hears, as every receiver under the lava's parent does.
class AlphaProbe : public engine::Component, public game::LavaAlphaReceiver {
public:
    // Repeats are kept too, so a test can check how often the receiver was told and not just the
    // last value.
    void setLavaAlpha(bool overlap) override { heard.push_back(overlap); }
    std::vector<bool> heard;
};

class LavaBehaviourTest : public GameplayTest {
protected:
    // The critter has to be in slot 0 before Build, because `hasGillPerkActive` is expected to be
    // set right after it, with no frame stepped in between.
    void BuildOnStairs(bool gill, Options options = {}) {
        if (gill) {
            PlayerManager::Instance().activeCritters[0] = game::Critter::DidoDaz;
        }
        Build(kStairs, kRow4, 4, options);
    }
    std::string TimerText() const { return lava->timerText->text(); }
    float TimerFill() const { return lava->timerImage->fillAmount(); }
    float CanvasAlpha() const { return lava->parentCanvas->alpha(); }
    float SkeletonAlpha() const { return lava->anim->GetColor().a; }
};

TEST_F(LavaBehaviourTest, APlayerBelowTheLavasRowDiesInTheSameFrame) {
    struct Case {
        const char* name;
        Options options;
        int column;
        std::function<void()> before;
        int deaths;
    };
    // The lava's height counts as a whole row: 4.9 is row 4. A player on row 4 therefore survives,
    // although 4 is less than 4.9, while row 3 is below row 4 and dies.
    const std::vector<Case> cases = {
        {"row 4 under 4.9 is on the lava's row", {}, kRow4, {}, 0},
        {"row 3 under 4.9 is below it", {}, kRow3, {}, 1},
        {"a dead player", {}, kRow3, [this] { player->Alive = false; }, 0},
        {"no player", {}, kRow3, [] { game::QPlayer::Instance = nullptr; }, 0},
        {"no game manager: the lava's row is 0", {false, true}, kRow3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so old events and log entries are dropped first. The checks
        // on the last event and on errors would otherwise see what an earlier case left behind.
        events.lines.clear();
        log.sink().Clear();
        BuildOnStairs(false, c.options);
        Step(); // at or above the lava: a later dip may kill
        if (manager != nullptr) {
            manager->LavaY = 4.9f;
        }
        StandOn(c.column, c.column + 2);
        // The change comes after the dip and before the next frame, so the lava meets a dead or
        // absent player the first time it could kill. An empty function tests as false and is
        // skipped.
        if (c.before) {
            c.before();
        }
        Step();
        EXPECT_EQ(Deaths(), c.deaths);
        if (c.deaths > 0) {
            EXPECT_EQ(events.lines.back(), "OnPlayerDeath 1") << "the cause is the lava";
        }
        // For the cases without a death, these frames also show that none arrives late.
        Step(30);
        EXPECT_EQ(Deaths(), c.deaths) << "a standing death is told once";
        for (const auto& entry : log.sink().Entries()) {
            EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
        }
    }
}

TEST_F(LavaBehaviourTest, DidoDazHoldsTheBreathForThreeSecondsOfGameTime) {
    BuildOnStairs(true);
    ASSERT_TRUE(lava->hasGillPerkActive);
    // The probe has to be in place before the dip, or it would miss the calls made as the
    // countdown starts.
    AlphaProbe& probe = lava->transform().parent()->gameObject().AddComponent<AlphaProbe>();
    Step();
    manager->LavaY = 4.9f;
    StandOn(kRow3, 3);
    Step();
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, true})) << "the look is told twice as the countdown starts";
    EXPECT_TRUE(lava->transparent);
    EXPECT_FLOAT_EQ(TimerFill(), 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(CanvasAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(SkeletonAlpha(), 0.5f);

    // The texts count down the whole seconds left, the fill follows the time.
    std::vector<std::string> texts{TimerText()};
    float lastFill = TimerFill();
    // Counts frames since the dip: the one that started the countdown plus the 10 above. 3 s at 60
    // frames a second are 180 frames, and one more brings the death, hence 181. The limit of 400
    // ends the loop if no death comes.
    int frames = 11;
    while (Deaths() == 0 && frames < 400) {
        Step();
        ++frames;
        // Only changes are recorded, so the list shows the order of the digits and would reveal a
        // skipped or repeated one.
        if (TimerText() != texts.back()) {
            texts.push_back(TimerText());
        }
        EXPECT_LE(TimerFill(), lastFill);
        lastFill = TimerFill();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(Deaths(), 1);
    EXPECT_EQ(events.lines.back(), "OnPlayerDeath 1");
    EXPECT_FLOAT_EQ(TimerFill(), 0.0f);
    // 3 s of frames, and the death at the test of the frame after the countdown's last.
    EXPECT_NEAR(frames, 181, 2);
}

TEST_F(LavaBehaviourTest, ClimbingOutEndsTheCountdownAndTheNextDipStartsAfresh) {
    BuildOnStairs(true);
    AlphaProbe& probe = lava->transform().parent()->gameObject().AddComponent<AlphaProbe>();
    Step();
    manager->LavaY = 4.9f;
    StandOn(kRow3, 3);
    StepSeconds(2.05);
    // After 2.05 s there are 0.95 s left and the text reads 1, so the remainder is not simply cut
    // down to whole seconds.
    EXPECT_EQ(TimerText(), "1");
    StandOn(kRow5, 5);
    Step();
    EXPECT_FALSE(lava->transparent);
    EXPECT_FALSE(lava->waitRoutine.IsSet());
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, true, false}));
    Step(10);
    EXPECT_FLOAT_EQ(CanvasAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(SkeletonAlpha(), 1.0f);

    StandOn(kRow3, 3);
    Step();
    EXPECT_FLOAT_EQ(TimerFill(), 1.0f) << "a fresh 3 s";
    // With the frame above this makes about 2.82 s, still under 3, and the next 0.3 s brings it to
    // about 3.12. Had the first dip's 2.05 s been carried over, the death would come within the
    // first second here.
    StepSeconds(2.8);
    EXPECT_EQ(Deaths(), 0) << "2 s, then 2.8 s: neither reaches 3 s";
    StepSeconds(0.3);
    EXPECT_EQ(Deaths(), 1);
}

TEST_F(LavaBehaviourTest, APauseFreezesTheCountdown) {
    BuildOnStairs(true);
    Step();
    manager->LavaY = 4.9f;
    StandOn(kRow3, 3);
    StepSeconds(1.5);
    // The address of this local identifies the holder of the pause, so UnPause is given the same
    // one.
    const int holder = 0;
    game::KXTime::Pause(&holder);
    const float fill = TimerFill();
    const std::string text = TimerText();
    StepSeconds(5.0);
    EXPECT_EQ(Deaths(), 0);
    EXPECT_FLOAT_EQ(TimerFill(), fill);
    EXPECT_EQ(TimerText(), text);
    game::KXTime::UnPause(&holder);
    // 1.5 s before the pause and 1.3 s after it make 2.8 s, short of 3; another 0.4 s makes 3.2.
    // The 5 s in between must add nothing.
    StepSeconds(1.3);
    EXPECT_EQ(Deaths(), 0);
    StepSeconds(0.4);
    EXPECT_EQ(Deaths(), 1);
}

// An enemy in the trigger dies once however long it stays; with no enemy manager nothing happens.
TEST_F(LavaBehaviourTest, AGroundEnemyInTheLavaDiesOnce) {
    for (const bool withManager : {true, false}) {
        SCOPED_TRACE(withManager ? "with an enemy manager" : "without one");
        BuildOnStairs(false);
        if (withManager) {
            MakeWith<game::QEnemyManager>("Enemies");
        }
        std::vector<game::DeathType> deaths;
        // The callback writes to a vector that lives for one pass of the loop, so RemoveAll has to
        // run before the pass ends. A later death would otherwise write to a destroyed vector.
        game::QGroundEnemy::OnGroundEnemyDeath.AddCallback(this, [&](game::DeathType d) { deaths.push_back(d); });
        engine::GameObject& toad = Make("Toad");
        toad.SetTag("Enemy");
        toad.transform().SetPosition(lava->transform().position() + engine::Vector3{0, 500, 0});
        toad.AddComponent<engine::BoxCollider2D>().SetSize({100, 100});
        toad.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        toad.AddComponent<game::QGroundEnemy>();
        Step(20);
        EXPECT_EQ(deaths.size(), withManager ? 1u : 0u);
        if (!deaths.empty()) {
            EXPECT_EQ(deaths.front(), game::DeathType::Lava);
        }
        game::QGroundEnemy::OnGroundEnemyDeath.RemoveAll(this);
    }
}

} // namespace
} // namespace gameplay_test
