#include "game/progression/ProfileFixture.h"

namespace {

using game::AdManager;
using progression_test::ProfileTest;

TEST_F(ProfileTest, ANewAdRecordHasItsCountdowns) {
    const AdManager& record = AdManager::Instance();
    EXPECT_FALSE(record.HasSeenReviveOnce);
    EXPECT_FALSE(record.AudioDisabledForAds);
    EXPECT_EQ(record.roundsSinceLastEarnOpportunity, 2);
    EXPECT_EQ(record.roundsSinceLastReviveOpportunity, 3);
}

TEST_F(ProfileTest, ARewardedReviveAdEndsInTheRunsRevive) {
    int afterReward = 0;
    auto rewarded = AdManager::Instance().PlayAdForType(AdManager::KXAdType::Revive, false, [] {});
    rewarded->Add([&] { ++afterReward; });
    EXPECT_FALSE(game::PlayerManager::HasSeenReviveThisRound);
    rewarded->Invoke();
    EXPECT_TRUE(game::PlayerManager::HasSeenReviveThisRound);
    EXPECT_EQ(afterReward, 1);

    game::PlayerManager::HasSeenReviveThisRound = false;
    AdManager::Instance().PlayAdForType(AdManager::KXAdType::EarnResults, true, nullptr)->Invoke();
    EXPECT_FALSE(game::PlayerManager::HasSeenReviveThisRound);
}

} // namespace
