#pragma once

#include <string_view>

namespace game {

// The achievement flags that go with the save record, and the reporting operations, which send nothing
// to any platform service.
class QGameCenterManager {
public:
    static inline bool EarnSpinDone = false;
    static inline bool BuySpinDone = false;
    static inline bool DesertCleared = false;
    static inline bool ForestCleared = false;
    static inline bool CaveCleared = false;

    // Read the star count and the numbers of owned characters, hats and critters; report nothing.
    static void CheckMissions();
    static void CheckUnlocks();
    static void ReportProgress(std::string_view id, double steps);
    // This build has no leaderboard: the results screen's report goes nowhere.
    static void ReportScore() {}
};

} // namespace game
