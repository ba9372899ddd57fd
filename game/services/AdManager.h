#pragma once

#include <cstdint>
#include <memory>

namespace game {

// The saved record of the rewarded-ad flow; its members are in saved order.
class AdManager {
public:
    bool HasSeenReviveOnce = false;
    // Set while a rewarded video plays.
    bool AudioDisabledForAds = false;
    std::int32_t roundsSinceLastEarnOpportunity = 2;
    std::int32_t roundsSinceLastReviveOpportunity = 3;

    // A revive was offered this round; cleared by the profile's run reset, never saved.
    static inline bool HasSeenReviveThisRound = false;

    // The current record, made with the defaults on first use.
    static AdManager& Instance();
    static std::shared_ptr<AdManager> SharedInstance();
    // Replaces the record as a whole (a loaded save); none installs a new record.
    static void SetInstance(std::shared_ptr<AdManager> record);
};

} // namespace game
