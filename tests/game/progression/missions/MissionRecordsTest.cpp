#include "game/progression/MissionRecords.h"

#include "game/framework/NrbfGraph.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/missions/FeatMissions.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/SingleRunMissions.h"
#include "game/progression/missions/TimedMissions.h"

#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using game::MissionRecordKind;
using game::MissionRecords;
using game::nrbf::Primitive;
using game::nrbf::PrimitiveType;
using missions_test::MissionTest;

constexpr PrimitiveType U32 = PrimitiveType::UInt32;
constexpr PrimitiveType F32 = PrimitiveType::Single;
constexpr PrimitiveType Bool = PrimitiveType::Boolean;

struct StoredMember {
    std::string name;
    PrimitiveType type;
    bool operator==(const StoredMember&) const = default;
};

// What the profile record stores of each kind, in declared order.
const std::map<std::string, std::vector<StoredMember>>& StoredMembers() {
    static const std::map<std::string, std::vector<StoredMember>> table = {
        {"CarryKeyThroughPortalMission", {{"goalPortals", U32}, {"portalsTakenWithKey", U32}}},
        {"CarryShatterflameThroughPortalMission",
         {{"goalPortals", U32}, {"portalsTakenWithShatterflame", U32}}},
        {"CatchACritterMission", {{"missionComplete", Bool}}},
        {"ClearEnvQuicklyMission",
         {{"goalTime", F32}, {"goalPortals", U32}, {"portalsTaken", U32}, {"missionComplete", Bool}}},
        {"CollectCoinsWithSingleMantisMoveMission", {{"mantisMoveCoins", U32}, {"goalCoins", U32}}},
        {"FallXBlocksWithoutDyingMission",
         {{"missionComplete", Bool}, {"goalBlocksFallen", U32}, {"singleFallBlocksFallen", U32}}},
        {"HackTurretAsNinjaPipwickMission", {{"missionComplete", Bool}}},
        {"KillToadWithArmyHelmetMission", {{"missionComplete", Bool}}},
        {"KillTurretsQuicklyMission",
         {{"goalTurretsKilled", U32}, {"turretsKilled", U32}, {"goalTimeframe", F32}, {"turretTimer", F32}}},
        {"KillXToadsWithButtSlamMission", {{"goalToadsKilled", U32}, {"singleSlamToadsKilled", U32}}},
        {"SingleRunBlocksCrushedMission", {{"singleRunBlocksCrushed", U32}, {"goalCrushes", U32}}},
        {"SingleRunClimbHeightMission", {{"singleRunClimbHeight", U32}, {"goalHeight", U32}}},
        {"SingleRunCoinsMission", {{"singleRunCoins", U32}, {"goalCoins", U32}}},
        {"SingleRunCratesMission", {{"singleRunCratesCrushed", U32}, {"goalCrushes", U32}}},
        {"SingleRunCrystalsCrushedMission", {{"singleRunCrystalsCrushed", U32}, {"goalCrushes", U32}}},
        {"SingleRunElevatorsMission", {{"singleRunElevatorsTaken", U32}, {"goalElevatorsTaken", U32}}},
        {"SingleRunPortalsMission", {{"singleRunPortalsTaken", U32}, {"goalPortalsTaken", U32}}},
        {"SingleRunSecretRoomsMission", {{"singleRunSecretRooms", U32}, {"goalSecretRooms", U32}}},
        {"SingleRunSlimeDodgesMission", {{"singleRunSlimesDodged", U32}, {"goalSlimesDodged", U32}}},
        {"SingleRunToadKillsMission", {{"singleRunToadKills", U32}, {"goalToadKills", U32}}},
        {"SingleRunTurretKillsMission", {{"singleRunTurretKills", U32}, {"goalTurretKills", U32}}},
        {"SlideXBlocksWithoutDyingMission",
         {{"missionComplete", Bool},
          {"goalBlocksSlid", U32},
          {"slideStartX", F32},
          {"singleSlideBlocksSlid", F32}}},
        {"TotalBlocksCrushedMission", {{"totalBlocksCrushed", U32}, {"goalCrushes", U32}}},
        {"TotalClimbHeightMission",
         {{"totalClimbHeight", U32}, {"currentAreaMaxClimbHeight", U32}, {"goalHeight", U32}}},
        {"TotalCoinsMission", {{"totalCoins", U32}, {"goalCoins", U32}}},
        {"TotalCoinsWearingPirateHatMission", {{"totalCoins", U32}, {"goalCoins", U32}}},
        {"TotalCratesMission", {{"totalCratesCrushed", U32}, {"goalCrushes", U32}}},
        {"TotalElevatorsMission", {{"totalElevators", U32}, {"goalElevators", U32}}},
        {"TotalSecretRoomsMission", {{"totalSecretRooms", U32}, {"goalSecretRooms", U32}}},
        {"TotalSlimeDodgesMission", {{"totalSlimeDodges", U32}, {"goalSlimeDodges", U32}}},
        {"TotalToadKillsMission", {{"totalToadsKilled", U32}, {"goalKills", U32}}},
        {"TotalTurretKillsMission", {{"totalTurretKills", U32}, {"goalTurretKills", U32}}},
    };
    return table;
}

// A value of the member's type that no new mission holds, different for each member.
Primitive Distinct(PrimitiveType type, int seed) {
    switch (type) {
    case PrimitiveType::Boolean:
        return Primitive(true);
    case PrimitiveType::Single:
        return Primitive(1.5f + static_cast<float>(seed));
    default:
        return Primitive(static_cast<std::uint32_t>(1000 + seed));
    }
}

TEST(MissionRecordsTest, EveryKindListsItsClassNameAndStoredMembersInDeclaredOrder) {
    const auto& kinds = MissionRecords::Kinds();
    ASSERT_EQ(kinds.size(), StoredMembers().size());
    for (const MissionRecordKind& kind : kinds) {
        SCOPED_TRACE(kind.className);
        const auto expected = StoredMembers().find(kind.className);
        ASSERT_NE(expected, StoredMembers().end());
        std::vector<StoredMember> listed;
        for (const auto& field : kind.fields) {
            listed.push_back({field.name, field.type});
            const bool inherited = kind.className == "TotalCoinsWearingPirateHatMission";
            EXPECT_EQ(field.declaredIn, inherited ? "TotalCoinsMission" : kind.className);
        }
        EXPECT_EQ(listed, expected->second);
    }
}

TEST(MissionRecordsTest, EveryKindIsMadeFoundAndWrittenAndReadThroughItsDescription) {
    for (const MissionRecordKind& kind : MissionRecords::Kinds()) {
        SCOPED_TRACE(kind.className);
        const std::unique_ptr<game::Mission> mission = kind.make();
        ASSERT_NE(mission, nullptr);
        const game::Mission& made = *mission;
        EXPECT_EQ(std::type_index(typeid(made)), kind.type);
        EXPECT_EQ(MissionRecords::Find(*mission), &kind);
        EXPECT_EQ(MissionRecords::Find(kind.className), &kind);
        EXPECT_FALSE(mission->subscribed);
        int seed = 0;
        for (const auto& field : kind.fields) {
            field.set(*mission, Distinct(field.type, seed++));
        }
        seed = 0;
        for (const auto& field : kind.fields) {
            EXPECT_EQ(field.get(*mission), Distinct(field.type, seed++)) << field.name;
        }
    }
}

TEST(MissionRecordsTest, TheDescriptionReadsAndWritesTheLiveMembers) {
    game::ClearEnvQuicklyMission mission(5, 90.0f, 2);
    const MissionRecordKind& kind = *MissionRecords::Find(mission);
    EXPECT_EQ(kind.fields[0].get(mission), Primitive(90.0f));
    EXPECT_EQ(kind.fields[1].get(mission), Primitive(std::uint32_t{2}));
    kind.fields[2].set(mission, Primitive(std::uint32_t{7}));
    kind.fields[3].set(mission, Primitive(true));
    EXPECT_EQ(mission.portalsTaken, 7u);
    EXPECT_TRUE(mission.IsComplete());
    // A description never works on a mission of another kind.
    game::CatchACritterMission other(2);
    EXPECT_THROW(kind.fields[0].get(other), std::invalid_argument);
}

TEST_F(MissionTest, TheProfileRecordKeepsEveryMissionWithItsProgress) {
    auto& missions = Profile().MissionList;
    for (const MissionRecordKind& kind : MissionRecords::Kinds()) {
        missions.push_back(kind.make());
        int seed = 0;
        for (const auto& field : kind.fields) {
            field.set(*missions.back(), Distinct(field.type, seed++));
        }
        missions.back()->Tier = 4;
        missions.back()->DEBUG_Complete = true;
        missions.back()->subscribed = true;
    }
    const std::size_t count = missions.size();

    const auto graph = game::ToGraph(game::SaveLoadManager::Capture());
    const auto record = game::FromGraph(graph, nullptr);
    ASSERT_NE(record->player, nullptr);
    const auto& loaded = record->player->MissionList;
    ASSERT_EQ(loaded.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const game::Mission& before = *missions[i];
        const game::Mission& after = *loaded[i];
        const MissionRecordKind* kind = MissionRecords::Find(after);
        ASSERT_NE(kind, nullptr);
        SCOPED_TRACE(kind->className);
        EXPECT_EQ(kind, MissionRecords::Find(before));
        EXPECT_EQ(after.Name, before.Name);
        EXPECT_EQ(after.Tier, before.Tier);
        EXPECT_EQ(after.Parameters, before.Parameters);
        EXPECT_EQ(after.DEBUG_Complete, before.DEBUG_Complete);
        EXPECT_FALSE(after.subscribed);
        for (const auto& field : kind->fields) {
            EXPECT_EQ(field.get(after), field.get(before)) << field.name;
        }
    }
}

} // namespace
