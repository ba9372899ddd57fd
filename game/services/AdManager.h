#pragma once

#include "game/framework/CallbackHelper.h"

#include <cstdint>
#include <memory>

namespace game {

// The saved record of the rewarded-ad flow; its members are in saved order.
class AdManager {
public:
    enum class KXAdType : std::int32_t { Revive = 0, EarnResults = 1 };

    bool HasSeenReviveOnce = false;
    // Set while a rewarded video plays.
    bool AudioDisabledForAds = false;
    std::int32_t roundsSinceLastEarnOpportunity = 2;
    std::int32_t roundsSinceLastReviveOpportunity = 3;

    // A revive was offered this round; cleared by the profile's run reset, never saved.
    static inline bool HasSeenReviveThisRound = false;

    // The two countdowns of the current record: rounds until the next earn and revive offer.
    static std::int32_t RoundsSinceLastEarnOpportunity();
    static void SetRoundsSinceLastEarnOpportunity(std::int32_t rounds);
    static std::int32_t RoundsSinceLastReviveOpportunity();
    static void SetRoundsSinceLastReviveOpportunity(std::int32_t rounds);
    // Lower the countdown by one, never below 0, and return it.
    static std::int32_t DecrementRoundsSinceLastEarnOpportunity();
    static std::int32_t DecrementRoundsSinceLastReviveOpportunity();
    // Draw a fresh countdown from the shared generator: 1 or 2 rounds to an earn offer, 1 to 3 to a revive.
    static void ResetRoundsSinceLastEarnOpportunity();
    static void ResetRoundsSinceLastReviveOpportunity();

    // Plays a rewarded video: hides and mutes the game, shows the video, restores the game when it ends.
    // A rewarded view grants the reward (the earned spin, or the run's revive) and then runs the returned
    // holder; a video closed without a reward, or none to show, runs onCancelled (inside this call when
    // there is no video). earnCoins has no effect.
    static std::shared_ptr<CallbackHelper> PlayAdForType(KXAdType type, bool earnCoins,
                                                         CallbackHelper::CallbackType onCancelled);

    // The current record, made with the defaults on first use.
    static AdManager& Instance();
    static std::shared_ptr<AdManager> SharedInstance();
    // Replaces the record as a whole (a loaded save); none installs a new record.
    static void SetInstance(std::shared_ptr<AdManager> record);

private:
    static void HideGame();
    static void RestoreGame();
};

} // namespace game
