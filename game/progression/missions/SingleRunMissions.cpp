#include "game/progression/missions/SingleRunMissions.h"

#include "game/creatures/QGroundEnemy.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/missions/MissionDescription.h"
#include "game/progression/missions/MissionText.h"

namespace game {

using MissionText::Goal;
using MissionText::Term;

SingleRunBlocksCrushedMission::SingleRunBlocksCrushedMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCrushes(goal) {}

void SingleRunBlocksCrushedMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnBlockBreak.Add(this, &SingleRunBlocksCrushedMission::HandleBlockBreak);
    }
}

void SingleRunBlocksCrushedMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnBlockBreak.Remove(this, &SingleRunBlocksCrushedMission::HandleBlockBreak);
    }
}

void SingleRunBlocksCrushedMission::HandleBlockBreak() {
    ++singleRunBlocksCrushed;
    CompleteIfDone();
}

MissionRecordKind SingleRunBlocksCrushedMission::RecordKind() {
    return MissionDescription<SingleRunBlocksCrushedMission>()
        .Member("singleRunBlocksCrushed", &SingleRunBlocksCrushedMission::singleRunBlocksCrushed)
        .Member("goalCrushes", &SingleRunBlocksCrushedMission::goalCrushes)
        .Build();
}

SingleRunClimbHeightMission::SingleRunClimbHeightMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalHeight(goal) {}

void SingleRunClimbHeightMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnHeightChange.Add(this, &SingleRunClimbHeightMission::HandleHeightChange);
    }
}

void SingleRunClimbHeightMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnHeightChange.Remove(this, &SingleRunClimbHeightMission::HandleHeightChange);
    }
}

void SingleRunClimbHeightMission::HandleHeightChange(std::uint32_t value) {
    if (value > singleRunClimbHeight) {
        singleRunClimbHeight = value;
    }
    CompleteIfDone();
}

MissionRecordKind SingleRunClimbHeightMission::RecordKind() {
    return MissionDescription<SingleRunClimbHeightMission>()
        .Member("singleRunClimbHeight", &SingleRunClimbHeightMission::singleRunClimbHeight)
        .Member("goalHeight", &SingleRunClimbHeightMission::goalHeight)
        .Build();
}

SingleRunCoinsMission::SingleRunCoinsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCoins(goal) {}

void SingleRunCoinsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnSingleNutPickup.Add(this, &SingleRunCoinsMission::onSingleNutPickup);
    }
}

void SingleRunCoinsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnSingleNutPickup.Remove(this, &SingleRunCoinsMission::onSingleNutPickup);
    }
}

void SingleRunCoinsMission::onSingleNutPickup(bool /*isMantisPickup*/) {
    ++singleRunCoins;
    CompleteIfDone();
}

MissionRecordKind SingleRunCoinsMission::RecordKind() {
    return MissionDescription<SingleRunCoinsMission>()
        .Member("singleRunCoins", &SingleRunCoinsMission::singleRunCoins)
        .Member("goalCoins", &SingleRunCoinsMission::goalCoins)
        .Build();
}

SingleRunCratesMission::SingleRunCratesMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCrushes(goal) {}

void SingleRunCratesMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnCrateBreak.Add(this, &SingleRunCratesMission::HandleCrateBreak);
    }
}

void SingleRunCratesMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnCrateBreak.Remove(this, &SingleRunCratesMission::HandleCrateBreak);
    }
}

void SingleRunCratesMission::HandleCrateBreak() {
    ++singleRunCratesCrushed;
    CompleteIfDone();
}

MissionRecordKind SingleRunCratesMission::RecordKind() {
    return MissionDescription<SingleRunCratesMission>()
        .Member("singleRunCratesCrushed", &SingleRunCratesMission::singleRunCratesCrushed)
        .Member("goalCrushes", &SingleRunCratesMission::goalCrushes)
        .Build();
}

SingleRunCrystalsCrushedMission::SingleRunCrystalsCrushedMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCrushes(goal) {}

void SingleRunCrystalsCrushedMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnCrystalBreak.Add(this, &SingleRunCrystalsCrushedMission::HandleCrystalBreak);
    }
}

void SingleRunCrystalsCrushedMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnCrystalBreak.Remove(this, &SingleRunCrystalsCrushedMission::HandleCrystalBreak);
    }
}

void SingleRunCrystalsCrushedMission::HandleCrystalBreak() {
    ++singleRunCrystalsCrushed;
    CompleteIfDone();
}

MissionRecordKind SingleRunCrystalsCrushedMission::RecordKind() {
    return MissionDescription<SingleRunCrystalsCrushedMission>()
        .Member("singleRunCrystalsCrushed", &SingleRunCrystalsCrushedMission::singleRunCrystalsCrushed)
        .Member("goalCrushes", &SingleRunCrystalsCrushedMission::goalCrushes)
        .Build();
}

SingleRunElevatorsMission::SingleRunElevatorsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalElevatorsTaken(goal) {}

void SingleRunElevatorsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnElevatorTaken.Add(this, &SingleRunElevatorsMission::HandleElevatorTaken);
    }
}

void SingleRunElevatorsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnElevatorTaken.Remove(this, &SingleRunElevatorsMission::HandleElevatorTaken);
    }
}

void SingleRunElevatorsMission::HandleElevatorTaken() {
    ++singleRunElevatorsTaken;
    CompleteIfDone();
}

MissionRecordKind SingleRunElevatorsMission::RecordKind() {
    return MissionDescription<SingleRunElevatorsMission>()
        .Member("singleRunElevatorsTaken", &SingleRunElevatorsMission::singleRunElevatorsTaken)
        .Member("goalElevatorsTaken", &SingleRunElevatorsMission::goalElevatorsTaken)
        .Build();
}

SingleRunPortalsMission::SingleRunPortalsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName, goal <= 1), tier, Goal(goal)), goalPortalsTaken(goal) {}

void SingleRunPortalsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnPortalTaken.Add(this, &SingleRunPortalsMission::HandlePortalTaken);
    }
}

void SingleRunPortalsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnPortalTaken.Remove(this, &SingleRunPortalsMission::HandlePortalTaken);
    }
}

void SingleRunPortalsMission::HandlePortalTaken() {
    if (PlayerManager::Instance().HasFinishedTutorial) {
        ++singleRunPortalsTaken;
    }
    CompleteIfDone();
}

MissionRecordKind SingleRunPortalsMission::RecordKind() {
    return MissionDescription<SingleRunPortalsMission>()
        .Member("singleRunPortalsTaken", &SingleRunPortalsMission::singleRunPortalsTaken)
        .Member("goalPortalsTaken", &SingleRunPortalsMission::goalPortalsTaken)
        .Build();
}

SingleRunSecretRoomsMission::SingleRunSecretRoomsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalSecretRooms(goal) {}

void SingleRunSecretRoomsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnSecretRoomEntered.Add(this, &SingleRunSecretRoomsMission::HandleSecretRoomEntered);
    }
}

void SingleRunSecretRoomsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnSecretRoomEntered.Remove(this,
                                                  &SingleRunSecretRoomsMission::HandleSecretRoomEntered);
    }
}

void SingleRunSecretRoomsMission::HandleSecretRoomEntered() {
    ++singleRunSecretRooms;
    CompleteIfDone();
}

MissionRecordKind SingleRunSecretRoomsMission::RecordKind() {
    return MissionDescription<SingleRunSecretRoomsMission>()
        .Member("singleRunSecretRooms", &SingleRunSecretRoomsMission::singleRunSecretRooms)
        .Member("goalSecretRooms", &SingleRunSecretRoomsMission::goalSecretRooms)
        .Build();
}

SingleRunSlimeDodgesMission::SingleRunSlimeDodgesMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalSlimesDodged(goal) {}

void SingleRunSlimeDodgesMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnPlayerSlimeDodge.Add(this, &SingleRunSlimeDodgesMission::HandlePlayerSlimeDodge);
    }
}

void SingleRunSlimeDodgesMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnPlayerSlimeDodge.Remove(this, &SingleRunSlimeDodgesMission::HandlePlayerSlimeDodge);
    }
}

void SingleRunSlimeDodgesMission::HandlePlayerSlimeDodge() {
    ++singleRunSlimesDodged;
    CompleteIfDone();
}

MissionRecordKind SingleRunSlimeDodgesMission::RecordKind() {
    return MissionDescription<SingleRunSlimeDodgesMission>()
        .Member("singleRunSlimesDodged", &SingleRunSlimeDodgesMission::singleRunSlimesDodged)
        .Member("goalSlimesDodged", &SingleRunSlimeDodgesMission::goalSlimesDodged)
        .Build();
}

SingleRunToadKillsMission::SingleRunToadKillsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalToadKills(goal) {}

void SingleRunToadKillsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Add(this, &SingleRunToadKillsMission::HandleToadDeath);
    }
}

void SingleRunToadKillsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Remove(this, &SingleRunToadKillsMission::HandleToadDeath);
    }
}

void SingleRunToadKillsMission::HandleToadDeath(DeathType deathType) {
    if (deathType != DeathType::Player) {
        return;
    }
    ++singleRunToadKills;
    CompleteIfDone();
}

MissionRecordKind SingleRunToadKillsMission::RecordKind() {
    return MissionDescription<SingleRunToadKillsMission>()
        .Member("singleRunToadKills", &SingleRunToadKillsMission::singleRunToadKills)
        .Member("goalToadKills", &SingleRunToadKillsMission::goalToadKills)
        .Build();
}

SingleRunTurretKillsMission::SingleRunTurretKillsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalTurretKills(goal) {}

void SingleRunTurretKillsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnTurretBreak.Add(this, &SingleRunTurretKillsMission::HandleTurretBreak);
    }
}

void SingleRunTurretKillsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnTurretBreak.Remove(this, &SingleRunTurretKillsMission::HandleTurretBreak);
    }
}

void SingleRunTurretKillsMission::HandleTurretBreak() {
    ++singleRunTurretKills;
    CompleteIfDone();
}

MissionRecordKind SingleRunTurretKillsMission::RecordKind() {
    return MissionDescription<SingleRunTurretKillsMission>()
        .Member("singleRunTurretKills", &SingleRunTurretKillsMission::singleRunTurretKills)
        .Member("goalTurretKills", &SingleRunTurretKillsMission::goalTurretKills)
        .Build();
}

} // namespace game
