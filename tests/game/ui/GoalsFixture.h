#pragma once

#include "game/progression/Mission.h"
#include "game/progression/PlayerManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui_test {

// A mission whose progress the test decides.
class ScriptedMission final : public game::Mission {
public:
    ScriptedMission(std::string name, game::MissionParameters parameters, bool done, std::string completion)
        : Mission(std::move(name), 1, std::move(parameters)), done(done), completion(std::move(completion)) {}

    bool IsComplete() const override { return done; }
    float PercentComplete() const override { return done ? 100.0f : 0.0f; }
    std::string FormattedCompletion() const override { return completion; }
    void SubscribeToEvents() override {}
    void UnsubscribeFromEvents() override {}

    bool done;
    std::string completion;
};

// A profile with the given missions (a null entry stands for a damaged record), current slots and stars.
inline void ScriptProfile(bool tutorialDone, std::vector<std::unique_ptr<game::Mission>> missions,
                          std::array<std::int32_t, 3> current, std::uint32_t stars = 0) {
    auto& profile = game::PlayerManager::Instance();
    profile.HasFinishedTutorial = tutorialDone;
    profile.MissionList = std::move(missions);
    profile.CurrentMissionIndices = current;
    profile.StarCount = stars;
}

// Three crate goals of 10, the first at 3/10 and the last done; one more mission off the current three.
inline std::vector<std::unique_ptr<game::Mission>> ThreeGoals() {
    std::vector<std::unique_ptr<game::Mission>> missions;
    missions.push_back(std::make_unique<ScriptedMission>(
        "Missions/TotalCratesMission", std::vector<std::string>{"10"}, false, "3/10"));
    missions.push_back(std::make_unique<ScriptedMission>("Missions/CatchACritterMission", std::nullopt, false, ""));
    missions.push_back(std::make_unique<ScriptedMission>(
        "Missions/KillTurretsQuicklyMission", std::vector<std::string>{"3", "20"}, true, ""));
    missions.push_back(std::make_unique<ScriptedMission>("Missions/SingleRunCoinsMission",
                                                         std::vector<std::string>{"50"}, false, "0/50"));
    return missions;
}

} // namespace ui_test
