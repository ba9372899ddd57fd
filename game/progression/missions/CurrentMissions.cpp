#include "engine/store/KeyValueStore.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/missions/MissionRoster.h"

#include <cstddef>
#include <memory>
#include <vector>

// The current three missions of the profile and the patch of stored mission lists.
namespace game {

namespace {

// The mission at a current index, or none for an index outside the list or an empty entry.
Mission* MissionAt(const std::vector<std::unique_ptr<Mission>>& missions, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= missions.size()) {
        return nullptr;
    }
    return missions[static_cast<std::size_t>(index)].get();
}

// An empty entry (a repaired or hand-edited record) counts as complete, so it is never waited for.
bool IsDone(const std::unique_ptr<Mission>& mission) {
    return mission == nullptr || mission->IsComplete();
}

} // namespace

void PlayerManager::PopulateCurrentGoals() {
    if (!HasInstance()) {
        return;
    }
    auto& profile = Instance();
    const auto& missions = profile.MissionList;
    if (missions.size() < 3) {
        return;
    }
    for (std::size_t i = 0; i + 2 < missions.size(); i += 3) {
        if (IsDone(missions[i]) && IsDone(missions[i + 1]) && IsDone(missions[i + 2])) {
            continue;
        }
        const auto first = static_cast<std::int32_t>(i);
        profile.CurrentMissionIndices = {first, first + 1, first + 2};
        return;
    }
}

void PlayerManager::SubscribeToMissionEvents() {
    const auto& profile = Instance();
    if (!profile.HasFinishedTutorial) {
        return;
    }
    for (const std::int32_t index : profile.CurrentMissionIndices) {
        if (Mission* mission = MissionAt(profile.MissionList, index)) {
            mission->SubscribeToEvents();
        }
    }
}

void PlayerManager::UnsubscribeFromMissionEvents() {
    // Walks in every case: a mission that is not subscribed ignores the call.
    const auto& profile = Instance();
    for (const std::int32_t index : profile.CurrentMissionIndices) {
        if (Mission* mission = MissionAt(profile.MissionList, index)) {
            mission->UnsubscribeFromEvents();
        }
    }
}

void PlayerManager::PatchMissionList() {
    if (!HasInstance()) {
        return;
    }
    engine::KeyValueStore& store = engine::Store::Current();
    if (store.GetInt(missionVersionKey, 0) > 1) {
        return;
    }
    auto& missions = Instance().MissionList;
    std::vector<std::unique_ptr<Mission>> patched;
    patched.reserve(missions.size());
    for (auto& mission : missions) {
        if (mission != nullptr && !mission->IsComplete()) {
            if (auto renewed = MissionRoster::Renewal(*mission)) {
                patched.push_back(std::move(renewed));
                continue;
            }
        }
        // Complete missions, those no rule renews and empty entries keep their places.
        patched.push_back(std::move(mission));
    }
    missions = std::move(patched);
    store.SetInt(missionVersionKey, missionVersion);
    SaveLoadManager::Save(true);
}

} // namespace game
