#include "game/progression/missions/TimedMissions.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/creatures/QCritter.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/missions/MissionDescription.h"
#include "game/progression/missions/MissionText.h"

#include <vector>

namespace game {

using MissionText::Count;
using MissionText::Goal;
using MissionText::Term;
using MissionText::Time;

KillTurretsQuicklyMission::KillTurretsQuicklyMission(std::int32_t tier, std::uint32_t goalTurretsKilled,
                                                     float goalTimeframe)
    : Mission(Term(ClassName), tier, std::vector<std::string>{Count(goalTurretsKilled), Time(goalTimeframe)}),
      goalTurretsKilled(goalTurretsKilled), goalTimeframe(goalTimeframe) {}

KillTurretsQuicklyMission::~KillTurretsQuicklyMission() = default;

void KillTurretsQuicklyMission::onMissionComplete() {
    StopTurretTimer();
    Mission::onMissionComplete();
}

void KillTurretsQuicklyMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnTurretBreak.Add(this, &KillTurretsQuicklyMission::HandleTurretBreak);
    if (turretsKilled > 0 && !turretTimerRoutine.IsRunning()) {
        StartTurretTimer();
    }
}

void KillTurretsQuicklyMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnTurretBreak.Remove(this, &KillTurretsQuicklyMission::HandleTurretBreak);
    }
}

void KillTurretsQuicklyMission::Reset() {
    turretTimer = 0.0f;
    turretsKilled = 0;
    StopTurretTimer();
}

void KillTurretsQuicklyMission::HandleTurretBreak() {
    ++turretsKilled;
    if (IsComplete()) {
        onMissionComplete();
        return;
    }
    if (turretTimer > goalTimeframe) {
        // The window ran out before its timer's next step: this turret does not count.
        Reset();
    }
    if (turretsKilled == 1) {
        StartTurretTimer();
    }
}

void KillTurretsQuicklyMission::StartTurretTimer() {
    StopTurretTimer();
    QRoutine* runner = QRoutine::Instance.Get();
    if (runner == nullptr) {
        engine::Log::Error("KillTurretsQuicklyMission needs a QRoutine runner for its time window");
        return;
    }
    // The timer works on this mission, so it ends with it.
    turretTimerRoutine = runner->StartRoutine(doTurretTimer(), LifeToken());
}

void KillTurretsQuicklyMission::StopTurretTimer() {
    if (engine::Component* owner = turretTimerRoutine.Owner().Get()) {
        owner->StopRoutine(turretTimerRoutine);
    }
}

engine::Routine KillTurretsQuicklyMission::doTurretTimer() {
    turretTimer += KXTime::deltaTime();
    co_await engine::NextFrame{};
    while (turretTimer < goalTimeframe) {
        turretTimer += KXTime::deltaTime();
        co_await engine::NextFrame{};
    }
    Reset();
}

MissionRecordKind KillTurretsQuicklyMission::RecordKind() {
    return MissionDescription<KillTurretsQuicklyMission>()
        .Member("goalTurretsKilled", &KillTurretsQuicklyMission::goalTurretsKilled)
        .Member("turretsKilled", &KillTurretsQuicklyMission::turretsKilled)
        .Member("goalTimeframe", &KillTurretsQuicklyMission::goalTimeframe)
        .Member("turretTimer", &KillTurretsQuicklyMission::turretTimer)
        .Build();
}

ClearEnvQuicklyMission::ClearEnvQuicklyMission(std::int32_t tier, float goalTime, std::uint32_t goalPortals)
    : Mission(Term(ClassName, goalPortals <= 1), tier,
              std::vector<std::string>{Count(goalPortals), Time(goalTime)}),
      goalTime(goalTime), goalPortals(goalPortals) {}

void ClearEnvQuicklyMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnPortalTaken.Add(this, &ClearEnvQuicklyMission::HandlePortalTaken);
    }
}

void ClearEnvQuicklyMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnPortalTaken.Remove(this, &ClearEnvQuicklyMission::HandlePortalTaken);
    }
}

void ClearEnvQuicklyMission::HandlePortalTaken() {
    ++portalsTaken;
    const float runTimer = QGameManager::RunTimer;
    engine::Log::Info(engine::Format("Portals taken: {0} of {1}, Timer {2} GoalTime {3}", portalsTaken,
                                     goalPortals, runTimer, goalTime));
    if (portalsTaken >= goalPortals && runTimer < goalTime) {
        missionComplete = true;
        onMissionComplete();
    }
}

MissionRecordKind ClearEnvQuicklyMission::RecordKind() {
    return MissionDescription<ClearEnvQuicklyMission>()
        .Member("goalTime", &ClearEnvQuicklyMission::goalTime)
        .Member("goalPortals", &ClearEnvQuicklyMission::goalPortals)
        .Member("portalsTaken", &ClearEnvQuicklyMission::portalsTaken)
        .Member("missionComplete", &ClearEnvQuicklyMission::missionComplete)
        .Build();
}

CarryKeyThroughPortalMission::CarryKeyThroughPortalMission(std::int32_t tier, std::uint32_t goalPortals)
    : Mission(Term(ClassName), tier, Goal(goalPortals)), goalPortals(goalPortals) {}

void CarryKeyThroughPortalMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnPortalTaken.Add(this, &CarryKeyThroughPortalMission::HandlePortalTaken);
    PlayerManager::OnKeyChange.Add(this, &CarryKeyThroughPortalMission::HandleKeyChange);
}

void CarryKeyThroughPortalMission::UnsubscribeFromEvents() {
    if (!EndSubscription()) {
        return;
    }
    PlayerManager::OnPortalTaken.Remove(this, &CarryKeyThroughPortalMission::HandlePortalTaken);
    PlayerManager::OnKeyChange.Remove(this, &CarryKeyThroughPortalMission::HandleKeyChange);
}

void CarryKeyThroughPortalMission::HandlePortalTaken() {
    if (PlayerManager::Key) {
        ++portalsTakenWithKey;
    }
    CompleteIfDone();
}

void CarryKeyThroughPortalMission::HandleKeyChange(std::int32_t value) {
    if (value == 0) {
        portalsTakenWithKey = 0;
    }
}

MissionRecordKind CarryKeyThroughPortalMission::RecordKind() {
    return MissionDescription<CarryKeyThroughPortalMission>()
        .Member("goalPortals", &CarryKeyThroughPortalMission::goalPortals)
        .Member("portalsTakenWithKey", &CarryKeyThroughPortalMission::portalsTakenWithKey)
        .Build();
}

CarryShatterflameThroughPortalMission::CarryShatterflameThroughPortalMission(std::int32_t tier,
                                                                             std::uint32_t goalPortals)
    : Mission(Term(ClassName), tier, Goal(goalPortals)), goalPortals(goalPortals) {}

void CarryShatterflameThroughPortalMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnPortalTaken.Add(this, &CarryShatterflameThroughPortalMission::HandlePortalTaken);
    QCritter::OnCritterFollowerRelease.Add(
        this, &CarryShatterflameThroughPortalMission::HandleCritterFollowerRelease);
}

void CarryShatterflameThroughPortalMission::UnsubscribeFromEvents() {
    if (!EndSubscription()) {
        return;
    }
    PlayerManager::OnPortalTaken.Remove(this, &CarryShatterflameThroughPortalMission::HandlePortalTaken);
    QCritter::OnCritterFollowerRelease.Remove(
        this, &CarryShatterflameThroughPortalMission::HandleCritterFollowerRelease);
}

void CarryShatterflameThroughPortalMission::HandlePortalTaken() {
    if (PlayerManager::IsCritterEquipped(Critter::Shatterflame) && !PlayerManager::UsedShatterflameThisRun) {
        ++portalsTakenWithShatterflame;
    }
    CompleteIfDone();
}

void CarryShatterflameThroughPortalMission::HandleCritterFollowerRelease(Critter critter) {
    if (critter == Critter::Shatterflame) {
        portalsTakenWithShatterflame = 0;
    }
}

MissionRecordKind CarryShatterflameThroughPortalMission::RecordKind() {
    return MissionDescription<CarryShatterflameThroughPortalMission>()
        .Member("goalPortals", &CarryShatterflameThroughPortalMission::goalPortals)
        .Member("portalsTakenWithShatterflame",
                &CarryShatterflameThroughPortalMission::portalsTakenWithShatterflame)
        .Build();
}

} // namespace game
