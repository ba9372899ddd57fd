/*
 * Follows the prize wheel from the choice of its reward table to what opens after it closes. The
 * first two tests check plain rules for table and angle; the others open real wheels in a run-end
 * scene. Launch lays out the sections, a test usually overwrites section 0 with a known reward,
 * and SpinAndStop brings that section to the top. Coins are paid as the wheel stops, while a
 * revive or another spin waits until the result has been held. The tests then step real time
 * through the hold, the exit and whatever follows.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/ui/RunEndFixture.h"

#include <cmath>

namespace ui_test {
namespace {

using game::PlayerManager;
using game::QSpinnerOverlay;
using game::SpinnerRewards;
using game::SpinnerType;

struct TableCase {
    SpinnerType type;
    std::uint32_t height;
    // A plain function pointer, so comparing addresses shows which table was chosen without
    // drawing a reward.
    QSpinnerOverlay::DrawReward table;
};

TEST(PrizeWheelTable, TheTableFollowsTheReasonAndTheRunScore) {
    // The end-of-round tiers change at 75 and 200: a height of 74 still gives tier 1, 75 gives
    // tier 2, 199 stays there and 200 gives tier 3. Buy and Earn have one table each, whatever the
    // height.
    const TableCase cases[] = {
        {SpinnerType::EndOfRound, 0, &SpinnerRewards::GetItemForEndOfRoundSpinTier1},
        {SpinnerType::EndOfRound, 74, &SpinnerRewards::GetItemForEndOfRoundSpinTier1},
        {SpinnerType::EndOfRound, 75, &SpinnerRewards::GetItemForEndOfRoundSpinTier2},
        {SpinnerType::EndOfRound, 199, &SpinnerRewards::GetItemForEndOfRoundSpinTier2},
        {SpinnerType::EndOfRound, 200, &SpinnerRewards::GetItemForEndOfRoundSpinTier3},
        {SpinnerType::Buy, 10, &SpinnerRewards::GetItemForBuySpin},
        {SpinnerType::Buy, 500, &SpinnerRewards::GetItemForBuySpin},
        {SpinnerType::Earn, 300, &SpinnerRewards::GetItemForEarnSpin},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.height);
        EXPECT_EQ(QSpinnerOverlay::TableFor(c.type, c.height), c.table);
    }
}

TEST(PrizeWheelTable, TheTopReachesFromThreeThirtySevenAndAHalfToTwentyTwoAndAHalf) {
    // The window includes 337.5 and excludes 22.5. It is 45 degrees wide, the same as the spacing
    // of the sections, so an evenly laid wheel has exactly one section in it. Other angles wrap
    // first: -22 becomes 338 and 742 becomes 22, both at the top.
    const std::pair<float, bool> cases[] = {{337.4f, false}, {337.5f, true}, {0.0f, true},    {22.49f, true},
                                            {22.5f, false},  {-22.0f, true}, {742.0f, true}, {180.0f, false}};
    for (const auto& [angle, top] : cases) {
        EXPECT_EQ(QSpinnerOverlay::IsAtTop(angle), top) << angle;
    }
}

class PrizeWheelTest : public RunEndTest {
protected:
    float Angle(const game::QSpinnerItem& section) {
        // fmod keeps the sign of its input, so a negative angle needs one more turn: -45 becomes
        // 315, and the result lies between 0 and 360.
        float a = std::fmod(section.transform().eulerAngles().z, 360.0f);
        return a < 0 ? a + 360.0f : a;
    }
    // A section keeps the name of the template it was cloned from, with "(Clone)" added, which is
    // how the tests tell the templates apart.
    const std::string& TemplateOf(const game::QSpinnerItem& section) { return section.gameObject().name(); }
};

TEST_F(PrizeWheelTest, TheFlagIsClearedByEveryLoadAndSetByEveryOpening) {
    EXPECT_FALSE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
    EXPECT_TRUE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
    EXPECT_TRUE(WheelShowing());
    // Loading the scene again is what clears the static flag; closing the wheel is not involved.
    BuildRunEndScene();
    EXPECT_FALSE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
}

TEST_F(PrizeWheelTest, EachOpeningLaysEightFreshSectionsFromTheirTemplates) {
    // A fixed seed makes the drawn rewards the same on every run, so a failure can be repeated.
    game::ScopedSharedRandom seeded(game::SeededRandom(11));
    PlayerManager::Instance().CoinCount = 0;
    // These references turn false once their objects are destroyed, which shows that an opening
    // does not reuse the sections of the one before.
    std::vector<engine::Ref<game::QSpinnerItem>> previous;
    for (int opening = 0; opening < 4; ++opening) {
        SCOPED_TRACE(opening);
        QSpinnerOverlay::Launch(opening % 2 == 0 ? SpinnerType::EndOfRound : SpinnerType::Earn);
        ASSERT_TRUE(WheelShowing());
        for (int i = 0; i < QSpinnerOverlay::sectionCount; ++i) {
            game::QSpinnerItem* section = Wheel().sectionInstances[static_cast<std::size_t>(i)].Get();
            ASSERT_NE(section, nullptr);
            // Section i stands at 45 times i degrees, so section 3 is at 135 and the last at 315.
            // The tolerance allows for rounding in the rotation.
            EXPECT_NEAR(Angle(*section), 45.0f * static_cast<float>(i), 1e-3f);
            EXPECT_TRUE(section->gameObject().activeSelf());
            const std::string& made = TemplateOf(*section);
            if (section->IsCoin) {
                // Only the 200 prize uses the big template; every other amount uses the ordinary
                // one.
                EXPECT_EQ(made, section->coinCount == 200 ? "Big Coin Section(Clone)" : "Coin Section(Clone)");
                EXPECT_EQ(section->Text->text(), std::to_string(section->coinCount));
            } else if (section->IsCharacter) {
                EXPECT_EQ(made, "Character Section(Clone)");
                // The wheel must not offer a character that the player already owns.
                EXPECT_FALSE(PlayerManager::IsCharacterUnlocked(section->pc));
                EXPECT_EQ(section->IconImage->sprite(), game::content::CharacterIconSprite(game::ToString(section->pc)));
            } else if (section->IsHat) {
                EXPECT_EQ(made, "Hat Section(Clone)");
                EXPECT_EQ(section->IconImage->sprite(), game::content::HatIconSprite(game::ToString(section->hat)));
            } else if (section->IsRevive) {
                EXPECT_EQ(made, "Revive Section(Clone)");
            } else {
                // Reached by a section with none of the four reward flags set, so a new kind of
                // reward needs a branch of its own here.
                ADD_FAILURE() << "a section with no reward: " << made;
            }
            previous.push_back(section);
        }
        Wheel().Dismiss();
        StepRealSeconds(0.4f);
        ASSERT_FALSE(WheelShowing());
        Step(); // the old sections go at the end of the frame
        for (const auto& gone : previous) {
            EXPECT_FALSE(gone);
        }
        previous.clear();
    }
}

struct RewardCase {
    const char* name;
    // Applied to section 0 after the wheel is laid out, in place of the reward that was drawn for
    // it.
    std::function<void(game::QSpinnerItem&)> set;
    const char* clip;
    std::uint32_t coins;
};

class WheelRewardTest : public PrizeWheelTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(WheelRewardTest, ACoinResultPaysAndPlaysItsClipByTheAmount) {
    const RewardCase& c = GetParam();
    PlayerManager::Instance().CoinCount = 0;
    QSpinnerOverlay::Launch(SpinnerType::Earn);
    // Must come after Launch, which draws the rewards, and before the spin, which reads the one at
    // the top.
    c.set(*Wheel().sectionInstances[0]);
    SpinAndStop();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, c.coins);
    EXPECT_EQ(Starts(c.clip), 1);
    // Exactly one reward clip may play, so the expected one is not joined by a clip for another
    // amount.
    EXPECT_EQ(Starts("rewardSmall") + Starts("rewardMedium") + Starts("rewardBig"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, WheelRewardTest,
    testing::Values(RewardCase{"Coins75", [](game::QSpinnerItem& s) { s.SetCoin(75); }, "rewardSmall", 75},
                    RewardCase{"Coins100", [](game::QSpinnerItem& s) { s.SetCoin(100); }, "rewardMedium", 100},
                    RewardCase{"Coins150", [](game::QSpinnerItem& s) { s.SetCoin(150); }, "rewardMedium", 150},
                    RewardCase{"Coins200", [](game::QSpinnerItem& s) { s.SetCoin(200); }, "rewardBig", 200},
                    RewardCase{"Revive", [](game::QSpinnerItem& s) { s.SetRevive(); }, "rewardBig", 0}),
    [](const testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(PrizeWheelTest, AnEndOfRunWheelOpensTheResultsAfterItsExit) {
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
    Wheel().sectionInstances[0]->SetCoin(10);
    SpinAndStop();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 10u);
    EXPECT_EQ(Starts("spinnerStart"), 1);
    EXPECT_GE(Starts("spinnerTick"), 1);
    // The result holds 1.5 s, the exit slides 0.35 s, the results follow 0.3 s later.
    StepRealSeconds(1.45f);
    EXPECT_TRUE(WheelShowing());
    // This reaches 1.90 s. The exit began at 1.5 s and ended at 1.85 s, but the results are not
    // due before 2.15 s.
    StepRealSeconds(0.45f);
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(ResultsShowing());
    // At 2.80 s the results have had time to appear as well.
    StepRealSeconds(0.35f + 0.55f);
    EXPECT_TRUE(ResultsShowing());
}

TEST_F(PrizeWheelTest, AReviveRevivesBeforeTheExitAndOpensNoResults) {
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
    Wheel().sectionInstances[0]->SetRevive();
    SpinAndStop();
    EXPECT_FALSE(PlayerManager::HasSeenReviveThisRound);
    // At 1.55 s the hold is over and the revive has been granted, while the wheel is still sliding
    // out until 1.85 s.
    StepRealSeconds(1.55f);
    EXPECT_TRUE(PlayerManager::HasSeenReviveThisRound);
    EXPECT_TRUE(WheelShowing());
    // Well past 2.15 s, when the results would have opened had the run really ended.
    StepRealSeconds(3.0f);
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(ResultsShowing());
}

TEST_F(PrizeWheelTest, BoughtAndEarnedWheelsOpenNothingAfterTheirExit) {
    for (const SpinnerType type : {SpinnerType::Buy, SpinnerType::Earn}) {
        SCOPED_TRACE(static_cast<int>(type));
        QSpinnerOverlay::Launch(type);
        ASSERT_TRUE(WheelShowing());
        Wheel().sectionInstances[0]->SetCoin(5);
        SpinAndStop();
        // Long enough for the hold, the exit and the delay before any follow-up, so nothing can
        // still be on its way.
        StepRealSeconds(3.0f);
        EXPECT_FALSE(WheelShowing());
        EXPECT_FALSE(ResultsShowing());
    }
}

TEST_F(PrizeWheelTest, SpinAgainOpensANewWheelOfTheSameKind) {
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
    Wheel().sectionInstances[0]->SetSpinAgain();
    SpinAndStop();
    EXPECT_EQ(Starts("rewardMedium"), 1);
    // At 1.90 s the first wheel is gone. The next one shows by 2.15 s, after the same 0.3 s wait
    // that the results have.
    StepRealSeconds(1.5f + 0.4f);
    EXPECT_FALSE(WheelShowing());
    StepRealSeconds(0.25f);
    ASSERT_TRUE(WheelShowing());
    EXPECT_EQ(Wheel().spinnerType, SpinnerType::EndOfRound);
    // The new opening spins and ends as an end-of-run wheel again.
    Wheel().sectionInstances[0]->SetCoin(5);
    // Shows that the second wheel is not stuck in the finished state of the first, and that it
    // still leads to the results.
    SpinAndStop();
    StepRealSeconds(1.5f + 0.4f + 1.0f);
    EXPECT_TRUE(ResultsShowing());
}

TEST_F(PrizeWheelTest, AWheelThatStopsBetweenSectionsGrantsNothingAndStillCloses) {
    PlayerManager::Instance().CoinCount = 0;
    QSpinnerOverlay::Launch(SpinnerType::EndOfRound);
    // Every section pays, so a prize granted by mistake would show in the coin count whichever
    // section it came from.
    for (auto& section : Wheel().sectionInstances) {
        section->SetCoin(50);
    }
    // Section 0 turned aside: after the least turn nothing lies in the top window.
    auto& first = Wheel().sectionInstances[0]->transform();
    // Section 0 would have stopped at 0 and now stops at 30, beyond the limit of 22.5. Its
    // neighbours at 45 and 315 are outside the window too.
    first.SetEulerAngles({0, 0, first.eulerAngles().z + 30.0f});
    SpinAndStop();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
    EXPECT_EQ(Starts("rewardSmall") + Starts("rewardMedium") + Starts("rewardBig"), 0);
    EXPECT_EQ(Wheel().centerParent->GetComponentsInChildren<engine::RectTransform>().size(), 4u); // no burst
    StepRealSeconds(0.1f);
    EXPECT_GT(Wheel().centerParent->transform().localScale().x, 1.0f); // pulsing
    // The wheel closes and the results follow on the usual schedule, although no reward was found.
    StepRealSeconds(1.5f + 0.4f + 1.0f);
    EXPECT_FALSE(WheelShowing());
    EXPECT_TRUE(ResultsShowing());
}

TEST_F(PrizeWheelTest, DismissWaitsOutASpinAndItsResult) {
    QSpinnerOverlay::Launch(SpinnerType::Earn);
    Wheel().sectionInstances[0]->SetCoin(5);
    StepRealSeconds(1.05f);
    // Scripted before the tap, because the tap is what starts the spin.
    ScriptLeastTurn();
    ASSERT_TRUE(Tap("Spin"));
    StepRealSeconds(1.0f);
    // Dismissing an idle wheel closes it within 0.4 s. Still showing half a second later therefore
    // means that the call was ignored.
    Wheel().Dismiss();
    StepRealSeconds(0.5f);
    EXPECT_TRUE(WheelShowing());
    StepRealSeconds(1.4f); // stopped: the result waits
    Wheel().Dismiss();
    StepRealSeconds(0.5f);
    EXPECT_TRUE(WheelShowing());
    // The coins were paid when the wheel stopped, before any closing.
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 5u);
    // The wheel now closes by itself at the end of its hold; neither dismissal cut that short.
    StepRealSeconds(1.5f);
    EXPECT_FALSE(WheelShowing());
}

TEST_F(PrizeWheelTest, TheBackKeyDoesNothingAndAClosedWheelAsksForASave) {
    QSpinnerOverlay::Launch(SpinnerType::Earn);
    StepRealSeconds(1.05f);
    PressBack();
    EXPECT_TRUE(WheelShowing());
    // Set to zero by hand, so a positive value afterwards can only come from a request made since
    // then.
    game::QDataLoader::framesTillSave = 0;
    Wheel().Dismiss();
    StepRealSeconds(0.4f);
    EXPECT_FALSE(WheelShowing());
    EXPECT_GT(game::QDataLoader::framesTillSave, 0);
    // Ready for the next opening: the centre button is back.
    EXPECT_TRUE(Wheel().centerButtonGroup->gameObject().activeSelf());
    // The scale is checked beside the active flag, because a button left shrunken would be active
    // and still not ready for use.
    EXPECT_FLOAT_EQ(Wheel().centerButtonGroup->localScale().x, 1.0f);
}

TEST_F(PrizeWheelTest, ABoughtSpinWithNothingLeftToWinOpensNothing) {
    for (int i = 0; i < game::PlayableCharacterCount; ++i) {
        PlayerManager::UnlockCharacter(static_cast<game::PlayableCharacter>(i));
    }
    // Starts at 1 and skips hat 0. The assertions below confirm that nothing is left to win even
    // so.
    for (int i = 1; i < game::HatCount; ++i) {
        PlayerManager::UnlockHat(static_cast<game::Hat>(i));
    }
    ASSERT_FALSE(SpinnerRewards::AnyCharactersRemaining());
    ASSERT_FALSE(SpinnerRewards::AnyHatsRemaining());
    QSpinnerOverlay::Launch(SpinnerType::Buy);
    EXPECT_FALSE(WheelShowing());
    // A refused launch leaves the flag alone, whereas a successful one sets it.
    EXPECT_FALSE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nothing left to win"));
}

} // namespace
} // namespace ui_test
