#include "game/progression/missions/MissionRoster.h"

#include "engine/core/Random.h"
#include "game/framework/DesignValues.h"
#include "game/progression/missions/FeatMissions.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/SingleRunMissions.h"
#include "game/progression/missions/TimedMissions.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>

namespace game::MissionRoster {

namespace {

namespace Goals = DesignValues::Missions;

template <class Kind, class... Args> void Add(MissionList& missions, Args... args) {
    missions.push_back(std::make_unique<Kind>(args...));
}

// One renewal rule: missions of this tier that are instances of a kind are replaced by a new mission.
struct RenewalRule {
    std::int32_t tier;
    std::function<bool(const Mission&)> matches;
    std::function<std::unique_ptr<Mission>()> make;
};

template <class Kind> bool IsA(const Mission& mission) {
    return dynamic_cast<const Kind*>(&mission) != nullptr;
}

template <class Kind, class... Args> RenewalRule Renew(std::int32_t tier, Args... args) {
    return {tier, &IsA<Kind>,
            [=] { return std::unique_ptr<Mission>(std::make_unique<Kind>(tier, args...)); }};
}

// In test order within each tier; tier 1 has none.
const std::vector<RenewalRule>& RenewalRules() {
    static const std::vector<RenewalRule> rules = [] {
        std::vector<RenewalRule> r;
        r.push_back(Renew<TotalSlimeDodgesMission>(2, Goals::Tier2TotalSlimeDodgesGoal));
        r.push_back(Renew<KillToadWithArmyHelmetMission>(2));

        r.push_back(Renew<SingleRunBlocksCrushedMission>(3, Goals::Tier3RunBlocksCrushedGoal));
        r.push_back(Renew<SingleRunClimbHeightMission>(3, Goals::Tier3RunClimbHeightGoal));
        r.push_back(Renew<SingleRunCratesMission>(3, Goals::Tier3RunCratesGoal));
        r.push_back(Renew<TotalSecretRoomsMission>(3, Goals::Tier3TotalSecretRoomsGoal));
        r.push_back(Renew<SingleRunSlimeDodgesMission>(3, Goals::Tier3RunSlimeDodgesGoal));
        r.push_back(Renew<SingleRunTurretKillsMission>(3, Goals::Tier3RunTurretsDestroyedGoal));
        r.push_back(Renew<SingleRunElevatorsMission>(3, Goals::Tier3RunElevatorsGoal));
        r.push_back(Renew<FallXBlocksWithoutDyingMission>(3, Goals::Tier3BlocksToFallWithoutDying));
        r.push_back(Renew<ClearEnvQuicklyMission>(3, Goals::Tier3TimeToBeatFirstEnv, 1u));

        r.push_back(Renew<TotalClimbHeightMission>(4, Goals::Tier4TotalClimbHeightGoal));
        r.push_back(Renew<SingleRunToadKillsMission>(4, Goals::Tier4RunToadKillsGoal));
        r.push_back(Renew<SingleRunSecretRoomsMission>(4, Goals::Tier4RunSecretRoomsGoal));
        r.push_back(Renew<KillTurretsQuicklyMission>(4, Goals::Tier4DestroyTurretsQuicklyTurretsGoal,
                                                     Goals::Tier4DestroyTurretsQuicklyTimeGoal));
        r.push_back(Renew<SingleRunPortalsMission>(4, Goals::Tier4RunClearEnv));
        r.push_back(Renew<ClearEnvQuicklyMission>(4, Goals::Tier4TimeToBeatFirstEnv, 1u));
        r.push_back(Renew<CollectCoinsWithSingleMantisMoveMission>(4, Goals::Tier4CoinsInASingleMantisMove));

        r.push_back(Renew<SingleRunClimbHeightMission>(5, Goals::Tier5RunClimbHeightGoal));
        r.push_back(Renew<TotalToadKillsMission>(5, Goals::Tier5TotalToadKillsGoal));
        r.push_back(Renew<SingleRunSlimeDodgesMission>(5, Goals::Tier5RunSlimeDodgesGoal));
        // The one change of kind: a run's turret count becomes a lifetime count.
        RenewalRule turrets = Renew<TotalTurretKillsMission>(5, Goals::Tier5TotalTurretsDestroyedGoal);
        turrets.matches = [](const Mission& m) {
            return IsA<SingleRunTurretKillsMission>(m) || IsA<TotalTurretKillsMission>(m);
        };
        r.push_back(std::move(turrets));
        r.push_back(Renew<SingleRunCoinsMission>(5, Goals::Tier5RunCoinsGoal));
        r.push_back(Renew<SingleRunElevatorsMission>(5, Goals::Tier5RunElevatorsGoal));
        r.push_back(Renew<ClearEnvQuicklyMission>(5, Goals::Tier5TimeToBeatSecondEnv, 2u));
        return r;
    }();
    return rules;
}

} // namespace

MissionList Build() {
    MissionList m;
    Add<SingleRunBlocksCrushedMission>(m, 1, Goals::Tier1RunBlocksCrushedGoal);
    Add<TotalClimbHeightMission>(m, 1, Goals::Tier1TotalClimbHeightGoal);
    Add<SingleRunCratesMission>(m, 1, Goals::Tier1RunCratesGoal);
    Add<TotalElevatorsMission>(m, 1, Goals::Tier1TotalElevatorsGoal);
    Add<SingleRunPortalsMission>(m, 1, Goals::Tier1RunPortalsGoal);

    Add<TotalBlocksCrushedMission>(m, 2, Goals::Tier2TotalBlocksCrushedGoal);
    Add<TotalSecretRoomsMission>(m, 2, Goals::Tier2TotalSecretRoomsGoal);
    Add<TotalSlimeDodgesMission>(m, 2, Goals::Tier2TotalSlimeDodgesGoal);
    Add<TotalTurretKillsMission>(m, 2, Goals::Tier2TotalTurretsDestroyedGoal);
    Add<SingleRunCoinsMission>(m, 2, Goals::Tier2RunCoinsGoal);
    Add<SingleRunCrystalsCrushedMission>(m, 2, Goals::Tier2RunCrystalsCrushedGoal);
    Add<CatchACritterMission>(m, 2);
    Add<KillToadWithArmyHelmetMission>(m, 2);

    Add<SingleRunBlocksCrushedMission>(m, 3, Goals::Tier3RunBlocksCrushedGoal);
    Add<SingleRunClimbHeightMission>(m, 3, Goals::Tier3RunClimbHeightGoal);
    Add<SingleRunCratesMission>(m, 3, Goals::Tier3RunCratesGoal);
    Add<TotalToadKillsMission>(m, 3, Goals::Tier3TotalToadKillsGoal);
    Add<TotalSecretRoomsMission>(m, 3, Goals::Tier3TotalSecretRoomsGoal);
    Add<SingleRunSlimeDodgesMission>(m, 3, Goals::Tier3RunSlimeDodgesGoal);
    Add<SingleRunTurretKillsMission>(m, 3, Goals::Tier3RunTurretsDestroyedGoal);
    Add<SingleRunElevatorsMission>(m, 3, Goals::Tier3RunElevatorsGoal);
    Add<FallXBlocksWithoutDyingMission>(m, 3, Goals::Tier3BlocksToFallWithoutDying);
    Add<ClearEnvQuicklyMission>(m, 3, Goals::Tier3TimeToBeatFirstEnv, 1u);

    Add<TotalBlocksCrushedMission>(m, 4, Goals::Tier4TotalBlocksCrushedGoal);
    Add<TotalClimbHeightMission>(m, 4, Goals::Tier4TotalClimbHeightGoal);
    Add<TotalCratesMission>(m, 4, Goals::Tier4TotalCratesGoal);
    Add<SingleRunToadKillsMission>(m, 4, Goals::Tier4RunToadKillsGoal);
    Add<SingleRunSecretRoomsMission>(m, 4, Goals::Tier4RunSecretRoomsGoal);
    Add<SingleRunCrystalsCrushedMission>(m, 4, Goals::Tier4RunCrystalsCrushedGoal);
    Add<KillTurretsQuicklyMission>(m, 4, Goals::Tier4DestroyTurretsQuicklyTurretsGoal,
                                   Goals::Tier4DestroyTurretsQuicklyTimeGoal);
    Add<SingleRunPortalsMission>(m, 4, Goals::Tier4RunClearEnv);
    Add<ClearEnvQuicklyMission>(m, 4, Goals::Tier4TimeToBeatFirstEnv, 1u);
    Add<TotalCoinsWearingPirateHatMission>(m, 4, Goals::Tier4TotalCoinsWhilePirateGoal);
    Add<CollectCoinsWithSingleMantisMoveMission>(m, 4, Goals::Tier4CoinsInASingleMantisMove);
    Add<SlideXBlocksWithoutDyingMission>(m, 4, Goals::Tier4BlocksInSingleInkSlideGoal);

    Add<SingleRunBlocksCrushedMission>(m, 5, Goals::Tier5RunBlocksCrushedGoal);
    Add<SingleRunClimbHeightMission>(m, 5, Goals::Tier5RunClimbHeightGoal);
    Add<SingleRunCratesMission>(m, 5, Goals::Tier5RunCratesGoal);
    Add<TotalToadKillsMission>(m, 5, Goals::Tier5TotalToadKillsGoal);
    Add<SingleRunSlimeDodgesMission>(m, 5, Goals::Tier5RunSlimeDodgesGoal);
    Add<SingleRunTurretKillsMission>(m, 5, Goals::Tier5TotalTurretsDestroyedGoal);
    Add<SingleRunCoinsMission>(m, 5, Goals::Tier5RunCoinsGoal);
    Add<SingleRunElevatorsMission>(m, 5, Goals::Tier5RunElevatorsGoal);
    Add<CarryKeyThroughPortalMission>(m, 5, Goals::Tier5PortalsToCarryKeyThrough);
    Add<ClearEnvQuicklyMission>(m, 5, Goals::Tier5TimeToBeatSecondEnv, 2u);
    Add<KillXToadsWithButtSlamMission>(m, 5, Goals::Tier5SingleSlamToadsToKill);
    Add<CarryShatterflameThroughPortalMission>(m, 5, Goals::Tier5PortalsToKeepFlameAliveThrough);
    Add<HackTurretAsNinjaPipwickMission>(m, 5);
    return m;
}

void Order(MissionList& missions) {
    std::vector<float> keys;
    keys.reserve(missions.size());
    for (const auto& mission : missions) {
        const float r = engine::Random::value();
        keys.push_back(r + 2.0f * static_cast<float>(mission ? mission->Tier : 0));
    }
    std::vector<std::size_t> order(missions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    MissionList sorted;
    sorted.reserve(missions.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(missions[index]));
    }
    missions = std::move(sorted);
}

MissionList NewRoster() {
    MissionList missions = Build();
    Order(missions);
    return missions;
}

std::unique_ptr<Mission> Renewal(const Mission& mission) {
    for (const RenewalRule& rule : RenewalRules()) {
        if (rule.tier == mission.Tier && rule.matches(mission)) {
            return rule.make();
        }
    }
    return nullptr;
}

std::vector<MissionRecordKind> RecordKinds() {
    std::vector<MissionRecordKind> kinds;
    kinds.push_back(CarryKeyThroughPortalMission::RecordKind());
    kinds.push_back(CarryShatterflameThroughPortalMission::RecordKind());
    kinds.push_back(CatchACritterMission::RecordKind());
    kinds.push_back(ClearEnvQuicklyMission::RecordKind());
    kinds.push_back(CollectCoinsWithSingleMantisMoveMission::RecordKind());
    kinds.push_back(FallXBlocksWithoutDyingMission::RecordKind());
    kinds.push_back(HackTurretAsNinjaPipwickMission::RecordKind());
    kinds.push_back(KillToadWithArmyHelmetMission::RecordKind());
    kinds.push_back(KillTurretsQuicklyMission::RecordKind());
    kinds.push_back(KillXToadsWithButtSlamMission::RecordKind());
    kinds.push_back(SingleRunBlocksCrushedMission::RecordKind());
    kinds.push_back(SingleRunClimbHeightMission::RecordKind());
    kinds.push_back(SingleRunCoinsMission::RecordKind());
    kinds.push_back(SingleRunCratesMission::RecordKind());
    kinds.push_back(SingleRunCrystalsCrushedMission::RecordKind());
    kinds.push_back(SingleRunElevatorsMission::RecordKind());
    kinds.push_back(SingleRunPortalsMission::RecordKind());
    kinds.push_back(SingleRunSecretRoomsMission::RecordKind());
    kinds.push_back(SingleRunSlimeDodgesMission::RecordKind());
    kinds.push_back(SingleRunToadKillsMission::RecordKind());
    kinds.push_back(SingleRunTurretKillsMission::RecordKind());
    kinds.push_back(SlideXBlocksWithoutDyingMission::RecordKind());
    kinds.push_back(TotalBlocksCrushedMission::RecordKind());
    kinds.push_back(TotalClimbHeightMission::RecordKind());
    kinds.push_back(TotalCoinsMission::RecordKind());
    kinds.push_back(TotalCoinsWearingPirateHatMission::RecordKind());
    kinds.push_back(TotalCratesMission::RecordKind());
    kinds.push_back(TotalElevatorsMission::RecordKind());
    kinds.push_back(TotalSecretRoomsMission::RecordKind());
    kinds.push_back(TotalSlimeDodgesMission::RecordKind());
    kinds.push_back(TotalToadKillsMission::RecordKind());
    kinds.push_back(TotalTurretKillsMission::RecordKind());
    return kinds;
}

} // namespace game::MissionRoster
