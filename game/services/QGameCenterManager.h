#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace game {

// The achievement flags that go with the save record, and the reporting operations. No achievement or
// leaderboard service stands behind them in this build, so every report sends nothing.
class QGameCenterManager : public engine::Component {
public:
    static inline bool EarnSpinDone = false;
    static inline bool BuySpinDone = false;
    static inline bool DesertCleared = false;
    static inline bool ForestCleared = false;
    static inline bool CaveCleared = false;

    // Read the numbers of owned characters, hats and critters (the star count); report nothing.
    static void CheckUnlocks();
    static void CheckMissions();
    static void ReportProgress(std::string_view achid, int progressInSteps);
    // The results screen's report goes nowhere.
    static void ReportScore() {}
    static void sendAchievementProgressOnBootUp();
    static void AuthenticateGCUser() {}
};

// Two look-ups nothing calls.
class CheckURLExists {
public:
    static bool CheckURL(std::string_view url);
    // Whether an app of that package is installed; this platform has no package manager to ask.
    static bool AndroidAppInstalled(std::string_view bundleID);
};

} // namespace game
