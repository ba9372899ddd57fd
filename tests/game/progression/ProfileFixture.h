#pragma once

#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QGameManager.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/services/AdManager.h"
#include "game/services/QGameCenterManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace progression_test {

// Puts the profile, the run state and the static flags it touches back to the state of a new process.
inline void ResetProfileState() {
    using game::PlayerManager;
    PlayerManager::SetInstance(nullptr);
    PlayerManager::Key = false;
    PlayerManager::previousMapsHeightTravelled = 0;
    PlayerManager::currentMapHeight = 0;
    PlayerManager::World = 0;
    PlayerManager::BestScoreAtStart = 0;
    PlayerManager::HasSeenReviveThisRound = false;
    PlayerManager::CaughtCritterThisRun = false;
    PlayerManager::UsedEnergyDeflectorThisRun = false;
    PlayerManager::UsedShatterflameThisRun = false;
    PlayerManager::ShowMissions = false;
    game::QDataLoader::framesTillSave = 0;
    game::QGameManager::RunTimer = 0.0f;
    game::QGameManager::RunTimerActive = false;
    game::QGameManager::ComingFromTutorial = false;
    game::QGameCenterManager::EarnSpinDone = false;
    game::QGameCenterManager::BuySpinDone = false;
    game::QGameCenterManager::DesertCleared = false;
    game::QGameCenterManager::ForestCleared = false;
    game::QGameCenterManager::CaveCleared = false;
    game::EnvironmentManager::Environment = game::Environment::Forest;
    game::AdManager::SetInstance(nullptr);
    game::AdManager::HasSeenReviveThisRound = false;
    game::QHighScoreMarker::TriggeredHighscoreThisRun = false;
    game::KXTime::RemoveAll();
}

// Writes every profile event it hears as a line ("OnCoinChange 5"), in the order heard.
class EventLog {
public:
    EventLog() {
        using P = game::PlayerManager;
        P::OnCoinChange.AddCallback(this, [this](std::int32_t v) { Note("OnCoinChange", v); });
        P::OnStarChange.AddCallback(this, [this](std::int32_t v) { Note("OnStarChange", v); });
        P::OnKeyChange.AddCallback(this, [this](std::int32_t v) { Note("OnKeyChange", v); });
        P::OnSingleNutPickup.AddCallback(this, [this](bool v) { Note("OnSingleNutPickup", v); });
        P::OnMissionComplete.AddCallback(
            this, [this](const std::string& name, const game::MissionParameters& p) {
                std::string line = "OnMissionComplete " + name;
                for (const auto& value : p.value_or(std::vector<std::string>{})) {
                    line += " " + value;
                }
                lines.push_back(line);
            });
        P::OnHeightChange.AddCallback(this, [this](std::uint32_t v) { Note("OnHeightChange", v); });
        P::OnTutorialHeightChange.AddCallback(this,
                                              [this](std::uint32_t v) { Note("OnTutorialHeightChange", v); });
        P::OnPlayerDeath.AddCallback(
            this, [this](game::DeathType v) { Note("OnPlayerDeath", static_cast<int>(v)); });
        P::OnPlayerCharacterChange.AddCallback(
            this, [this](game::PlayableCharacter v) { Note("OnPlayerCharacterChange", game::ToString(v)); });
        P::OnPlayerUnlocked.AddCallback(
            this, [this](game::PlayableCharacter v) { Note("OnPlayerUnlocked", game::ToString(v)); });
        P::OnHatChange.AddCallback(this, [this](game::Hat v) { Note("OnHatChange", game::ToString(v)); });
        P::OnHatUnlocked.AddCallback(this, [this](game::Hat v) { Note("OnHatUnlocked", game::ToString(v)); });
        P::OnTreasureUnlocked.AddCallback(
            this, [this](game::Treasure v) { Note("OnTreasureUnlocked", game::ToString(v)); });
        P::OnCritterGet.AddCallback(this,
                                    [this](game::Critter v) { Note("OnCritterGet", game::ToString(v)); });
        P::OnCritterSlotUnlock.AddCallback(this, [this] { lines.push_back("OnCritterSlotUnlock"); });
    }
    ~EventLog() {
        using P = game::PlayerManager;
        P::OnCoinChange.RemoveAll(this);
        P::OnStarChange.RemoveAll(this);
        P::OnKeyChange.RemoveAll(this);
        P::OnSingleNutPickup.RemoveAll(this);
        P::OnMissionComplete.RemoveAll(this);
        P::OnHeightChange.RemoveAll(this);
        P::OnTutorialHeightChange.RemoveAll(this);
        P::OnPlayerDeath.RemoveAll(this);
        P::OnPlayerCharacterChange.RemoveAll(this);
        P::OnPlayerUnlocked.RemoveAll(this);
        P::OnHatChange.RemoveAll(this);
        P::OnHatUnlocked.RemoveAll(this);
        P::OnTreasureUnlocked.RemoveAll(this);
        P::OnCritterGet.RemoveAll(this);
        P::OnCritterSlotUnlock.RemoveAll(this);
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> lines;

private:
    template <class T> void Note(const char* name, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            lines.push_back(std::string(name) + (value ? " true" : " false"));
        } else if constexpr (std::is_arithmetic_v<T>) {
            lines.push_back(std::string(name) + " " + std::to_string(value));
        } else {
            lines.push_back(std::string(name) + " " + std::string(value));
        }
    }
};

// A test that starts from a new profile and a new run state, with every profile event written down.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override { ResetProfileState(); }
    void TearDown() override { ResetProfileState(); }

    static game::PlayerManager& Profile() { return game::PlayerManager::Instance(); }
    static bool SaveRequested() { return game::QDataLoader::framesTillSave > 0; }

    EventLog events;
};

} // namespace progression_test
