/*
 * Checks the ad record's two countdowns, which count rounds down to the next earn or revive
 * opportunity: their values in a new record, their stop at zero and the ranges they are redrawn
 * in.
 */
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/ProfileFixture.h"

namespace {

using game::AdManager;
using progression_test::ProfileTest;

TEST_F(ProfileTest, ANewAdRecordHasItsCountdowns) {
    const AdManager& record = AdManager::Instance();
    EXPECT_FALSE(record.HasSeenReviveOnce);
    EXPECT_FALSE(record.AudioDisabledForAds);
    // The starting values, 2 and 3, are also the upper ends of the ranges that the redraws below
    // keep to.
    EXPECT_EQ(record.roundsSinceLastEarnOpportunity, 2);
    EXPECT_EQ(record.roundsSinceLastReviveOpportunity, 3);
}

TEST_F(ProfileTest, CountdownsStopAtZeroAndRedrawInTheirRanges) {
    AdManager::SetRoundsSinceLastEarnOpportunity(1);
    AdManager::SetRoundsSinceLastReviveOpportunity(1);
    // Both countdowns start at 1. The first pass takes them to 0 and the second must leave them
    // there, not at -1.
    for (const int expected : {0, 0}) {
        EXPECT_EQ(AdManager::DecrementRoundsSinceLastEarnOpportunity(), expected);
        EXPECT_EQ(AdManager::DecrementRoundsSinceLastReviveOpportunity(), expected);
    }
    // The fixed seed makes the fifty draws the same on every run, so a failure can be repeated.
    game::ScopedSharedRandom scripted(game::SeededRandom(7));
    for (int draw = 0; draw < 50; ++draw) {
        AdManager::ResetRoundsSinceLastEarnOpportunity();
        AdManager::ResetRoundsSinceLastReviveOpportunity();
        EXPECT_GE(AdManager::RoundsSinceLastEarnOpportunity(), 1);
        EXPECT_LE(AdManager::RoundsSinceLastEarnOpportunity(), 2);
        EXPECT_GE(AdManager::RoundsSinceLastReviveOpportunity(), 1);
        EXPECT_LE(AdManager::RoundsSinceLastReviveOpportunity(), 3);
    }
}

} // namespace
