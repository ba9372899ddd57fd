#include "game/progression/MissionRecords.h"
#include "game/progression/missions/FeatMissions.h"
#include "game/progression/missions/LifetimeMissions.h"
#include "game/progression/missions/MissionFixture.h"
#include "game/progression/missions/MissionRoster.h"
#include "game/progression/missions/SingleRunMissions.h"
#include "game/progression/missions/TimedMissions.h"

#include <optional>
#include <vector>

namespace {

using game::Mission;
using game::PlayerManager;
using missions_test::MissionTest;

std::string KindOf(const Mission& mission) {
    const auto* kind = game::MissionRecords::Find(mission);
    return kind != nullptr ? kind->className : "?";
}

constexpr std::string_view kVersionKey = "goal-version";

struct VersionCase {
    std::string name;
    std::optional<int> stored;
    bool runs;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class PatchVersionTest : public MissionTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(PatchVersionTest, ThePatchRunsOncePerStoreUntilTheVersionIsTwo) {
    const auto& c = GetParam();
    if (c.stored) {
        store.store().SetInt(kVersionKey, *c.stored);
    }
    auto& missions = Profile().MissionList;
    std::vector<const Mission*> before;
    for (const auto& mission : missions) {
        before.push_back(mission.get());
    }
    Profile().CurrentMissionIndices = {6, 7, 8};

    PlayerManager::PatchMissionList();

    EXPECT_EQ(store.store().GetInt(kVersionKey, -1), c.runs ? 2 : c.stored.value_or(-1));
    // The forced save writes the record at once.
    EXPECT_EQ(store.store().HasKey("length"), c.runs);
    ASSERT_EQ(missions.size(), 48u);
    EXPECT_EQ(Profile().CurrentMissionIndices, (std::array<std::int32_t, 3>{6, 7, 8}));
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < missions.size(); ++i) {
        replaced += missions[i].get() != before[i] ? 1 : 0;
    }
    EXPECT_EQ(replaced > 0, c.runs);
}

INSTANTIATE_TEST_SUITE_P(Versions, PatchVersionTest,
                         testing::Values(VersionCase{"Absent", std::nullopt, true},
                                         VersionCase{"Zero", 0, true}, VersionCase{"One", 1, true},
                                         VersionCase{"Two", 2, false}, VersionCase{"Three", 3, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, OnANewProfileThePatchChangesOnlyTheTierFiveTurretMission) {
    const auto& missions = Profile().MissionList;
    std::vector<std::string> before;
    for (const auto& mission : missions) {
        before.push_back(KindOf(*mission) + " " + mission->Name);
    }
    PlayerManager::PatchMissionList();
    ASSERT_EQ(missions.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < missions.size(); ++i) {
        const std::string after = KindOf(*missions[i]) + " " + missions[i]->Name;
        if (after == before[i]) {
            continue;
        }
        ++changed;
        EXPECT_EQ(before[i], "SingleRunTurretKillsMission Missions/SingleRunTurretKillsMission");
        EXPECT_EQ(missions[i]->Tier, 5);
        const auto& turrets = dynamic_cast<const game::TotalTurretKillsMission&>(*missions[i]);
        EXPECT_EQ(turrets.goalTurretKills, 15u);
        EXPECT_EQ(turrets.totalTurretKills, 0u);
    }
    EXPECT_EQ(changed, 1);
}

// One stored mission before the patch and what the patch leaves in its place.
struct RenewalCase {
    std::string name;
    std::function<std::unique_ptr<Mission>()> stored;
    bool complete;
    // Kind and goal values afterwards; the same object when kept.
    std::string kindAfter;
    std::vector<std::string> parametersAfter;
    bool kept;
};

void PrintTo(const RenewalCase& c, std::ostream* out) {
    *out << c.name;
}

template <class Kind, class... Args> std::function<std::unique_ptr<Mission>()> Stored(Args... args) {
    return [=] { return std::unique_ptr<Mission>(std::make_unique<Kind>(args...)); };
}

class RenewalTest : public MissionTest, public testing::WithParamInterface<RenewalCase> {};

TEST_P(RenewalTest, IncompleteMissionsAreRenewedByTheRulesOfTheirTier) {
    const auto& c = GetParam();
    auto& missions = Profile().MissionList;
    missions.clear();
    missions.push_back(c.stored());
    if (c.complete) {
        missions[0]->DEBUG_Complete = true;
        const auto* kind = game::MissionRecords::Find(*missions[0]);
        // Reach the goal through the description: the first counter or flag.
        for (const auto& field : kind->fields) {
            if (field.type == game::nrbf::PrimitiveType::Boolean) {
                field.set(*missions[0], game::nrbf::Primitive(true));
            }
        }
        if (!missions[0]->IsComplete()) {
            kind->fields[0].set(*missions[0], game::nrbf::Primitive(std::uint32_t{1000}));
        }
        ASSERT_TRUE(missions[0]->IsComplete());
    }
    const Mission* original = missions[0].get();

    PlayerManager::PatchMissionList();

    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0].get() == original, c.kept);
    EXPECT_EQ(KindOf(*missions[0]), c.kindAfter);
    EXPECT_EQ(missions[0]->Parameters.value_or(std::vector<std::string>{}), c.parametersAfter);
    if (!c.kept) {
        EXPECT_FALSE(missions[0]->IsComplete());
        EXPECT_FALSE(missions[0]->DEBUG_Complete);
    }
}

using game::ClearEnvQuicklyMission;
using game::SingleRunTurretKillsMission;
using game::TotalBlocksCrushedMission;
using game::TotalTurretKillsMission;

INSTANTIATE_TEST_SUITE_P(Rules, RenewalTest,
                         testing::Values(RenewalCase{"TierTwoSlimeDodges",
                                                     Stored<game::TotalSlimeDodgesMission>(2, 30u),
                                                     false,
                                                     "TotalSlimeDodgesMission",
                                                     {"10"},
                                                     false},
                                         RenewalCase{"TierTwoHelmet",
                                                     Stored<game::KillToadWithArmyHelmetMission>(2),
                                                     false,
                                                     "KillToadWithArmyHelmetMission",
                                                     {},
                                                     false},
                                         RenewalCase{"TierTwoBlocksStayWithTheirProgress",
                                                     Stored<TotalBlocksCrushedMission>(2, 999u),
                                                     false,
                                                     "TotalBlocksCrushedMission",
                                                     {"999"},
                                                     true},
                                         RenewalCase{"TierThreeBlocks",
                                                     Stored<game::SingleRunBlocksCrushedMission>(3, 99u),
                                                     false,
                                                     "SingleRunBlocksCrushedMission",
                                                     {"75"},
                                                     false},
                                         RenewalCase{"TierThreeClearEnv",
                                                     Stored<ClearEnvQuicklyMission>(3, 80.0f, 2u),
                                                     false,
                                                     "ClearEnvQuicklyMission",
                                                     {"1", "60"},
                                                     false},
                                         RenewalCase{"TierThreeFall",
                                                     Stored<game::FallXBlocksWithoutDyingMission>(3, 9u),
                                                     false,
                                                     "FallXBlocksWithoutDyingMission",
                                                     {"6"},
                                                     false},
                                         RenewalCase{"TierFourTurretsQuickly",
                                                     Stored<game::KillTurretsQuicklyMission>(4, 5u, 10.0f),
                                                     false,
                                                     "KillTurretsQuicklyMission",
                                                     {"2", "30"},
                                                     false},
                                         RenewalCase{"TierFourClearEnv",
                                                     Stored<ClearEnvQuicklyMission>(4, 20.0f, 1u),
                                                     false,
                                                     "ClearEnvQuicklyMission",
                                                     {"1", "45"},
                                                     false},
                                         RenewalCase{
                                             "TierFourMantis",
                                             Stored<game::CollectCoinsWithSingleMantisMoveMission>(4, 9u),
                                             false,
                                             "CollectCoinsWithSingleMantisMoveMission",
                                             {"5"},
                                             false},
                                         RenewalCase{"TierFourPortals",
                                                     Stored<game::SingleRunPortalsMission>(4, 9u),
                                                     false,
                                                     "SingleRunPortalsMission",
                                                     {"3"},
                                                     false},
                                         RenewalCase{"TierFiveRunTurretsBecomeALifetimeCount",
                                                     Stored<SingleRunTurretKillsMission>(5, 15u),
                                                     false,
                                                     "TotalTurretKillsMission",
                                                     {"15"},
                                                     false},
                                         RenewalCase{"TierFiveLifetimeTurrets",
                                                     Stored<TotalTurretKillsMission>(5, 40u),
                                                     false,
                                                     "TotalTurretKillsMission",
                                                     {"15"},
                                                     false},
                                         RenewalCase{"TierFiveCompleteRunTurretsStay",
                                                     Stored<SingleRunTurretKillsMission>(5, 15u),
                                                     true,
                                                     "SingleRunTurretKillsMission",
                                                     {"15"},
                                                     true},
                                         RenewalCase{"TierFiveClearEnv",
                                                     Stored<ClearEnvQuicklyMission>(5, 10.0f, 1u),
                                                     false,
                                                     "ClearEnvQuicklyMission",
                                                     {"2", "90"},
                                                     false},
                                         RenewalCase{"TierFiveCoins",
                                                     Stored<game::SingleRunCoinsMission>(5, 1u),
                                                     false,
                                                     "SingleRunCoinsMission",
                                                     {"150"},
                                                     false},
                                         // Rules belong to a tier: the same kind elsewhere is kept.
                                         RenewalCase{"TierOneHasNoRules",
                                                     Stored<game::SingleRunBlocksCrushedMission>(1, 7u),
                                                     false,
                                                     "SingleRunBlocksCrushedMission",
                                                     {"7"},
                                                     true},
                                         RenewalCase{"TierFourRunTurretsStay",
                                                     Stored<SingleRunTurretKillsMission>(4, 7u),
                                                     false,
                                                     "SingleRunTurretKillsMission",
                                                     {"7"},
                                                     true},
                                         RenewalCase{"TierFiveKeyStays",
                                                     Stored<game::CarryKeyThroughPortalMission>(5, 4u),
                                                     false,
                                                     "CarryKeyThroughPortalMission",
                                                     {"4"},
                                                     true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MissionTest, ThePatchKeepsEmptyEntriesInPlace) {
    auto& missions = Profile().MissionList;
    missions[10] = nullptr;
    PlayerManager::PatchMissionList();
    ASSERT_EQ(missions.size(), 48u);
    EXPECT_EQ(missions[10], nullptr);
}

TEST_F(MissionTest, TheProgressOfAKeptIncompleteMissionSurvivesThePatch) {
    auto& missions = Profile().MissionList;
    missions.clear();
    auto blocks = std::make_unique<TotalBlocksCrushedMission>(2, 200u);
    blocks->totalBlocksCrushed = 150;
    missions.push_back(std::move(blocks));
    PlayerManager::PatchMissionList();
    EXPECT_EQ(static_cast<TotalBlocksCrushedMission&>(*missions[0]).totalBlocksCrushed, 150u);
}

} // namespace
