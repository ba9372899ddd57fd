#include "game/progression/missions/FeatMissions.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/missions/MissionDescription.h"
#include "game/progression/missions/MissionText.h"

#include <cmath>

namespace game {

using MissionText::Goal;
using MissionText::Term;

namespace {

// The player of the scene when it is there and alive; without a player an attempt cannot succeed.
const QPlayer* LivingPlayer() {
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive ? player : nullptr;
}

} // namespace

KillToadWithArmyHelmetMission::KillToadWithArmyHelmetMission(std::int32_t tier)
    : Mission(Term(ClassName), tier, std::nullopt) {}

void KillToadWithArmyHelmetMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Add(this, &KillToadWithArmyHelmetMission::HandleToadDeath);
    }
}

void KillToadWithArmyHelmetMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        QGroundEnemy::OnGroundEnemyDeath.Remove(this, &KillToadWithArmyHelmetMission::HandleToadDeath);
    }
}

void KillToadWithArmyHelmetMission::HandleToadDeath(DeathType deathType) {
    if (deathType != DeathType::Player || !PlayerManager::IsHatEquipped(Hat::ArmyHelmet)) {
        return;
    }
    missionComplete = true;
    CompleteIfDone();
}

MissionRecordKind KillToadWithArmyHelmetMission::RecordKind() {
    return MissionDescription<KillToadWithArmyHelmetMission>()
        .Member("missionComplete", &KillToadWithArmyHelmetMission::missionComplete)
        .Build();
}

CatchACritterMission::CatchACritterMission(std::int32_t tier)
    : Mission(Term(ClassName), tier, std::nullopt) {}

void CatchACritterMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::Instance().HasBeenGivenCatchACritterMission = true;
    PlayerManager::OnCritterGet.Add(this, &CatchACritterMission::HandleCritterGet);
}

void CatchACritterMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnCritterGet.Remove(this, &CatchACritterMission::HandleCritterGet);
    }
}

void CatchACritterMission::HandleCritterGet(Critter /*critter*/) {
    missionComplete = true;
    CompleteIfDone();
}

MissionRecordKind CatchACritterMission::RecordKind() {
    return MissionDescription<CatchACritterMission>()
        .Member("missionComplete", &CatchACritterMission::missionComplete)
        .Build();
}

HackTurretAsNinjaPipwickMission::HackTurretAsNinjaPipwickMission(std::int32_t tier)
    : Mission(Term(ClassName), tier, std::nullopt) {}

void HackTurretAsNinjaPipwickMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnZapkinTurretHack.Add(this, &HackTurretAsNinjaPipwickMission::HandleTurretHack);
    }
}

void HackTurretAsNinjaPipwickMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnZapkinTurretHack.Remove(this, &HackTurretAsNinjaPipwickMission::HandleTurretHack);
    }
}

void HackTurretAsNinjaPipwickMission::HandleTurretHack() {
    if (PlayerManager::ActiveCharacter() != PlayableCharacter::PipwickNinja) {
        return;
    }
    missionComplete = true;
    CompleteIfDone();
}

MissionRecordKind HackTurretAsNinjaPipwickMission::RecordKind() {
    return MissionDescription<HackTurretAsNinjaPipwickMission>()
        .Member("missionComplete", &HackTurretAsNinjaPipwickMission::missionComplete)
        .Build();
}

KillXToadsWithButtSlamMission::KillXToadsWithButtSlamMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalToadsKilled(goal) {}

void KillXToadsWithButtSlamMission::SubscribeToEvents() {
    if (BeginSubscription()) {
        PlayerManager::OnButtSlamEnemiesKilled.Add(
            this, &KillXToadsWithButtSlamMission::HandleButtSlamEnemiesKilled);
    }
}

void KillXToadsWithButtSlamMission::UnsubscribeFromEvents() {
    if (EndSubscription()) {
        PlayerManager::OnButtSlamEnemiesKilled.Remove(
            this, &KillXToadsWithButtSlamMission::HandleButtSlamEnemiesKilled);
    }
}

void KillXToadsWithButtSlamMission::HandleButtSlamEnemiesKilled(std::uint32_t count) {
    singleSlamToadsKilled = count;
    engine::Log::Info(engine::Format("singleSlamToadsKilled {0} goal {1}", count, goalToadsKilled));
    if (IsComplete()) {
        onMissionComplete();
        return;
    }
    singleSlamToadsKilled = 0;
}

MissionRecordKind KillXToadsWithButtSlamMission::RecordKind() {
    return MissionDescription<KillXToadsWithButtSlamMission>()
        .Member("goalToadsKilled", &KillXToadsWithButtSlamMission::goalToadsKilled)
        .Member("singleSlamToadsKilled", &KillXToadsWithButtSlamMission::singleSlamToadsKilled)
        .Build();
}

FallXBlocksWithoutDyingMission::FallXBlocksWithoutDyingMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalBlocksFallen(goal) {}

void FallXBlocksWithoutDyingMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnPlayerFall.Add(this, &FallXBlocksWithoutDyingMission::HandlePlayerFall);
    PlayerManager::OnPlayerLand.Add(this, &FallXBlocksWithoutDyingMission::HandlePlayerLand);
}

void FallXBlocksWithoutDyingMission::UnsubscribeFromEvents() {
    if (!EndSubscription()) {
        return;
    }
    PlayerManager::OnPlayerFall.Remove(this, &FallXBlocksWithoutDyingMission::HandlePlayerFall);
    PlayerManager::OnPlayerLand.Remove(this, &FallXBlocksWithoutDyingMission::HandlePlayerLand);
}

void FallXBlocksWithoutDyingMission::HandlePlayerFall() {
    ++singleFallBlocksFallen;
}

void FallXBlocksWithoutDyingMission::HandlePlayerLand() {
    if (LivingPlayer() != nullptr && singleFallBlocksFallen >= goalBlocksFallen) {
        missionComplete = true;
    }
    if (IsComplete()) {
        onMissionComplete();
        return;
    }
    singleFallBlocksFallen = 0;
}

MissionRecordKind FallXBlocksWithoutDyingMission::RecordKind() {
    return MissionDescription<FallXBlocksWithoutDyingMission>()
        .Member("missionComplete", &FallXBlocksWithoutDyingMission::missionComplete)
        .Member("goalBlocksFallen", &FallXBlocksWithoutDyingMission::goalBlocksFallen)
        .Member("singleFallBlocksFallen", &FallXBlocksWithoutDyingMission::singleFallBlocksFallen)
        .Build();
}

SlideXBlocksWithoutDyingMission::SlideXBlocksWithoutDyingMission(std::int32_t tier, std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalBlocksSlid(goal) {}

void SlideXBlocksWithoutDyingMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnPlayerSlide.Add(this, &SlideXBlocksWithoutDyingMission::HandlePlayerSlide);
    PlayerManager::OnInkSlideEnd.Add(this, &SlideXBlocksWithoutDyingMission::HandlePlayerSlideEnd);
}

void SlideXBlocksWithoutDyingMission::UnsubscribeFromEvents() {
    if (!EndSubscription()) {
        return;
    }
    PlayerManager::OnPlayerSlide.Remove(this, &SlideXBlocksWithoutDyingMission::HandlePlayerSlide);
    PlayerManager::OnInkSlideEnd.Remove(this, &SlideXBlocksWithoutDyingMission::HandlePlayerSlideEnd);
}

void SlideXBlocksWithoutDyingMission::Reset() {
    slideStartX = 0.0f;
    singleSlideBlocksSlid = 0.0f;
}

void SlideXBlocksWithoutDyingMission::HandlePlayerSlide() {
    if (const QPlayer* player = QPlayer::Instance.Get()) {
        slideStartX = static_cast<float>(player->X());
    }
}

void SlideXBlocksWithoutDyingMission::HandlePlayerSlideEnd() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player != nullptr) {
        singleSlideBlocksSlid = std::fabs(slideStartX - static_cast<float>(player->X()));
        if (player->Alive && singleSlideBlocksSlid >= static_cast<float>(goalBlocksSlid)) {
            missionComplete = true;
        }
    }
    if (IsComplete()) {
        onMissionComplete();
        return;
    }
    Reset();
}

MissionRecordKind SlideXBlocksWithoutDyingMission::RecordKind() {
    return MissionDescription<SlideXBlocksWithoutDyingMission>()
        .Member("missionComplete", &SlideXBlocksWithoutDyingMission::missionComplete)
        .Member("goalBlocksSlid", &SlideXBlocksWithoutDyingMission::goalBlocksSlid)
        .Member("slideStartX", &SlideXBlocksWithoutDyingMission::slideStartX)
        .Member("singleSlideBlocksSlid", &SlideXBlocksWithoutDyingMission::singleSlideBlocksSlid)
        .Build();
}

CollectCoinsWithSingleMantisMoveMission::CollectCoinsWithSingleMantisMoveMission(std::int32_t tier,
                                                                                 std::uint32_t goal)
    : Mission(Term(ClassName), tier, Goal(goal)), goalCoins(goal) {}

void CollectCoinsWithSingleMantisMoveMission::SubscribeToEvents() {
    if (!BeginSubscription()) {
        return;
    }
    PlayerManager::OnSingleNutPickup.Add(this, &CollectCoinsWithSingleMantisMoveMission::onSingleNutPickup);
    PlayerManager::OnMantisMoveEnd.Add(this, &CollectCoinsWithSingleMantisMoveMission::HandleMantisMoveEnd);
}

void CollectCoinsWithSingleMantisMoveMission::UnsubscribeFromEvents() {
    if (!EndSubscription()) {
        return;
    }
    PlayerManager::OnSingleNutPickup.Remove(this,
                                            &CollectCoinsWithSingleMantisMoveMission::onSingleNutPickup);
    PlayerManager::OnMantisMoveEnd.Remove(this,
                                          &CollectCoinsWithSingleMantisMoveMission::HandleMantisMoveEnd);
}

void CollectCoinsWithSingleMantisMoveMission::onSingleNutPickup(bool isMantisPickup) {
    if (!isMantisPickup) {
        return;
    }
    ++mantisMoveCoins;
    CompleteIfDone();
}

void CollectCoinsWithSingleMantisMoveMission::HandleMantisMoveEnd() {
    mantisMoveCoins = 0;
}

MissionRecordKind CollectCoinsWithSingleMantisMoveMission::RecordKind() {
    return MissionDescription<CollectCoinsWithSingleMantisMoveMission>()
        .Member("mantisMoveCoins", &CollectCoinsWithSingleMantisMoveMission::mantisMoveCoins)
        .Member("goalCoins", &CollectCoinsWithSingleMantisMoveMission::goalCoins)
        .Build();
}

} // namespace game
