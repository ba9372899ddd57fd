#include "game/progression/missions/LifetimeMissions.h"

#include "game/creatures/QGroundEnemy.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/missions/MissionDescription.h"
#include "game/progression/missions/MissionText.h"

namespace game {

using MissionText::Goal;
using MissionText::Term;

TotalBlocksCrushedMission::TotalBlocksCrushedMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCrushes(goal) {}

void TotalBlocksCrushedMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnBlockBreak.Add(this, &TotalBlocksCrushedMission::HandleBlockBreak);
    }
}

void TotalBlocksCrushedMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnBlockBreak.Remove(this, &TotalBlocksCrushedMission::HandleBlockBreak);
    }
}

void TotalBlocksCrushedMission::HandleBlockBreak() {
    ++totalBlocksCrushed;
    CompleteIfDone();
}

MissionRecordKind TotalBlocksCrushedMission::RecordKind() {
    return MissionDescription<TotalBlocksCrushedMission>()
        .Member("totalBlocksCrushed", &TotalBlocksCrushedMission::totalBlocksCrushed)
        .Member("goalCrushes", &TotalBlocksCrushedMission::goalCrushes)
        .Build();
}

TotalClimbHeightMission::TotalClimbHeightMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalHeight(goal) {}

void TotalClimbHeightMission::SubscribeToEvents() {
    currentAreaMaxClimbHeight = PlayerManager::TotalHeight();
    if (BeginSubscription()) {
        PlayerManager::OnHeightChange.Add(this, &TotalClimbHeightMission::HandleHeightChange);
    }
}

void TotalClimbHeightMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnHeightChange.Remove(this, &TotalClimbHeightMission::HandleHeightChange);
    }
}

void TotalClimbHeightMission::HandleHeightChange(std::uint32_t value) {
    if (currentAreaMaxClimbHeight >= value) {
        return;
    }
    totalClimbHeight += value - currentAreaMaxClimbHeight;
    currentAreaMaxClimbHeight = value;
    CompleteIfDone();
}

MissionRecordKind TotalClimbHeightMission::RecordKind() {
    return MissionDescription<TotalClimbHeightMission>()
        .Member("totalClimbHeight", &TotalClimbHeightMission::totalClimbHeight)
        .Member("currentAreaMaxClimbHeight", &TotalClimbHeightMission::currentAreaMaxClimbHeight)
        .Member("goalHeight", &TotalClimbHeightMission::goalHeight)
        .Build();
}

TotalCoinsMission::TotalCoinsMission(std::string name, std::int32_t tier, std::uint32_t goal)
    : Mission(std::move(name), tier, Goal(goal)), goalCoins(goal) {}

void TotalCoinsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnSingleNutPickup.Add(this, &TotalCoinsMission::onSingleNutPickup);
    }
}

void TotalCoinsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnSingleNutPickup.Remove(this, &TotalCoinsMission::onSingleNutPickup);
    }
}

void TotalCoinsMission::onSingleNutPickup(bool /*isMantisPickup*/) {
    ++totalCoins;
    CompleteIfDone();
}

MissionRecordKind TotalCoinsMission::RecordKind() {
    return MissionDescription<TotalCoinsMission>()
        .Member("totalCoins", &TotalCoinsMission::totalCoins)
        .Member("goalCoins", &TotalCoinsMission::goalCoins)
        .Build();
}

TotalCoinsWearingPirateHatMission::TotalCoinsWearingPirateHatMission(std::int32_t tier, std::uint32_t goal)
    : TotalCoinsMission(Term(ClassName), tier, goal) {}

void TotalCoinsWearingPirateHatMission::onSingleNutPickup(bool /*isMantisPickup*/) {
    if (!PlayerManager::IsHatEquipped(Hat::Pirate3Point)) {
        return;
    }
    ++totalCoins;
    CompleteIfDone();
}

MissionRecordKind TotalCoinsWearingPirateHatMission::RecordKind() {
    return MissionDescription<TotalCoinsWearingPirateHatMission>()
        .Member("totalCoins", &TotalCoinsMission::totalCoins)
        .Member("goalCoins", &TotalCoinsMission::goalCoins)
        .Build();
}

TotalCratesMission::TotalCratesMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCrushes(goal) {}

void TotalCratesMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnCrateBreak.Add(this, &TotalCratesMission::HandleCrateBreak);
    }
}

void TotalCratesMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnCrateBreak.Remove(this, &TotalCratesMission::HandleCrateBreak);
    }
}

void TotalCratesMission::HandleCrateBreak() {
    ++totalCratesCrushed;
    CompleteIfDone();
}

MissionRecordKind TotalCratesMission::RecordKind() {
    return MissionDescription<TotalCratesMission>()
        .Member("totalCratesCrushed", &TotalCratesMission::totalCratesCrushed)
        .Member("goalCrushes", &TotalCratesMission::goalCrushes)
        .Build();
}

TotalElevatorsMission::TotalElevatorsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalElevators(goal) {}

void TotalElevatorsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnElevatorTaken.Add(this, &TotalElevatorsMission::HandleElevatorTaken);
    }
}

void TotalElevatorsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnElevatorTaken.Remove(this, &TotalElevatorsMission::HandleElevatorTaken);
    }
}

void TotalElevatorsMission::HandleElevatorTaken() {
    ++totalElevators;
    CompleteIfDone();
}

MissionRecordKind TotalElevatorsMission::RecordKind() {
    return MissionDescription<TotalElevatorsMission>()
        .Member("totalElevators", &TotalElevatorsMission::totalElevators)
        .Member("goalElevators", &TotalElevatorsMission::goalElevators)
        .Build();
}

TotalSecretRoomsMission::TotalSecretRoomsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName, goal <= 1), tier, Goal(goal)), goalSecretRooms(goal) {}

void TotalSecretRoomsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnSecretRoomEntered.Add(this, &TotalSecretRoomsMission::HandleSecretRoomEnetered);
    }
}

void TotalSecretRoomsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnSecretRoomEntered.Remove(this, &TotalSecretRoomsMission::HandleSecretRoomEnetered);
    }
}

void TotalSecretRoomsMission::HandleSecretRoomEnetered() {
    ++totalSecretRooms;
    CompleteIfDone();
}

MissionRecordKind TotalSecretRoomsMission::RecordKind() {
    return MissionDescription<TotalSecretRoomsMission>()
        .Member("totalSecretRooms", &TotalSecretRoomsMission::totalSecretRooms)
        .Member("goalSecretRooms", &TotalSecretRoomsMission::goalSecretRooms)
        .Build();
}

TotalSlimeDodgesMission::TotalSlimeDodgesMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalSlimeDodges(goal) {}

void TotalSlimeDodgesMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnPlayerSlimeDodge.Add(this, &TotalSlimeDodgesMission::HandlePlayerSlimeDodge);
    }
}

void TotalSlimeDodgesMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnPlayerSlimeDodge.Remove(this, &TotalSlimeDodgesMission::HandlePlayerSlimeDodge);
    }
}

void TotalSlimeDodgesMission::HandlePlayerSlimeDodge() {
    ++totalSlimeDodges;
    CompleteIfDone();
}

MissionRecordKind TotalSlimeDodgesMission::RecordKind() {
    return MissionDescription<TotalSlimeDodgesMission>()
        .Member("totalSlimeDodges", &TotalSlimeDodgesMission::totalSlimeDodges)
        .Member("goalSlimeDodges", &TotalSlimeDodgesMission::goalSlimeDodges)
        .Build();
}

TotalToadKillsMission::TotalToadKillsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalKills(goal) {}

void TotalToadKillsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Add(this, &TotalToadKillsMission::HandleToadDeath);
    }
}

void TotalToadKillsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Remove(this, &TotalToadKillsMission::HandleToadDeath);
    }
}

void TotalToadKillsMission::HandleToadDeath(DeathType deathType) {
    if (deathType != DeathType::Player) {
        return;
    }
    ++totalToadsKilled;
    CompleteIfDone();
}

MissionRecordKind TotalToadKillsMission::RecordKind() {
    return MissionDescription<TotalToadKillsMission>()
        .Member("totalToadsKilled", &TotalToadKillsMission::totalToadsKilled)
        .Member("goalKills", &TotalToadKillsMission::goalKills)
        .Build();
}

TotalTurretKillsMission::TotalTurretKillsMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalTurretKills(goal) {}

void TotalTurretKillsMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnTurretBreak.Add(this, &TotalTurretKillsMission::HandleTurretBreak);
    }
}

void TotalTurretKillsMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnTurretBreak.Remove(this, &TotalTurretKillsMission::HandleTurretBreak);
    }
}

void TotalTurretKillsMission::HandleTurretBreak() {
    ++totalTurretKills;
    CompleteIfDone();
}

MissionRecordKind TotalTurretKillsMission::RecordKind() {
    return MissionDescription<TotalTurretKillsMission>()
        .Member("totalTurretKills", &TotalTurretKillsMission::totalTurretKills)
        .Member("goalTurretKills", &TotalTurretKillsMission::goalTurretKills)
        .Build();
}

} // namespace game
