#pragma once

#include "engine/core/Routine.h"
#include "game/progression/CatalogueTypes.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

// Kinds that depend on time or on carrying something through the portals of one run.
namespace game {

// Enough turrets destroyed within a window of game time opened by the first of them.
class KillTurretsQuicklyMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "KillTurretsQuicklyMission";
    explicit KillTurretsQuicklyMission(std::int32_t tier = 0, std::uint32_t goalTurretsKilled = 0,
                                       float goalTimeframe = 0.0f);
    ~KillTurretsQuicklyMission() override;

    bool IsComplete() const override {
        return turretsKilled >= goalTurretsKilled && turretTimer < goalTimeframe;
    }
    float PercentComplete() const override { return DonePercent(IsComplete()); }
    std::string FormattedCompletion() const override { return {}; }
    void onMissionComplete() override;
    // An open window whose timer ended with the previous scene's runner runs on in this scene.
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override;
    void HandleTurretBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t goalTurretsKilled = 0;
    std::uint32_t turretsKilled = 0;
    float goalTimeframe = 0.0f;
    float turretTimer = 0.0f;
    // The running window's timer; not saved.
    engine::RoutineHandle turretTimerRoutine;

private:
    engine::Routine doTurretTimer();
    void StartTurretTimer();
    void StopTurretTimer();
};

// Enough portals taken before the run timer passes the goal time.
class ClearEnvQuicklyMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "ClearEnvQuicklyMission";
    explicit ClearEnvQuicklyMission(std::int32_t tier = 0, float goalTime = 0.0f,
                                    std::uint32_t goalPortals = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { portalsTaken = 0; }
    void HandlePortalTaken();
    static MissionRecordKind RecordKind();

    float goalTime = 0.0f;
    std::uint32_t goalPortals = 0;
    std::uint32_t portalsTaken = 0;
    bool missionComplete = false;
};

// Portals taken one after another while carrying the run's key; spending the key starts over.
class CarryKeyThroughPortalMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "CarryKeyThroughPortalMission";
    explicit CarryKeyThroughPortalMission(std::int32_t tier = 0, std::uint32_t goalPortals = 0);

    bool IsComplete() const override { return portalsTakenWithKey >= goalPortals; }
    float PercentComplete() const override { return DonePercent(IsComplete()); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { portalsTakenWithKey = 0; }
    void HandlePortalTaken();
    void HandleKeyChange(std::int32_t value);
    static MissionRecordKind RecordKind();

    std::uint32_t goalPortals = 0;
    std::uint32_t portalsTakenWithKey = 0;
};

// Portals taken while the Shatterflame critter still protects the player; its release starts over.
class CarryShatterflameThroughPortalMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "CarryShatterflameThroughPortalMission";
    explicit CarryShatterflameThroughPortalMission(std::int32_t tier = 0, std::uint32_t goalPortals = 0);

    bool IsComplete() const override { return portalsTakenWithShatterflame >= goalPortals; }
    float PercentComplete() const override { return DonePercent(IsComplete()); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { portalsTakenWithShatterflame = 0; }
    void HandlePortalTaken();
    void HandleCritterFollowerRelease(Critter critter);
    static MissionRecordKind RecordKind();

    std::uint32_t goalPortals = 0;
    std::uint32_t portalsTakenWithShatterflame = 0;
};

} // namespace game
