#include "game/progression/PlayerManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;

struct Probe {
    int calls = 0;
    void OnAction() { ++calls; }
    void OnValue(std::int32_t) { ++calls; }
};

TEST(PlayerManagerTest, NewProfileOwnsOnlyTuskarAndTheNoneBits) {
    const PlayerManager profile;
    EXPECT_EQ(profile.UnlockedCharacters.Length(), game::PlayableCharacterCount);
    EXPECT_EQ(profile.UnlockedCharacters.Count(), 1);
    EXPECT_TRUE(profile.UnlockedCharacters.Get(static_cast<int>(game::PlayableCharacter::Tuskar)));
    EXPECT_EQ(profile.UnlockedHats.Length(), game::HatCount);
    EXPECT_EQ(profile.UnlockedHats.Count(), 1);
    EXPECT_TRUE(profile.UnlockedHats.Get(static_cast<int>(game::Hat::None)));
    EXPECT_EQ(profile.UnlockedCritters.Length(), game::CritterCount);
    EXPECT_EQ(profile.UnlockedCritters.Count(), 1);
    EXPECT_TRUE(profile.UnlockedCritters.Get(static_cast<int>(game::Critter::None)));

    EXPECT_EQ(profile.DeathBySlimeProjectile, 3);
    EXPECT_EQ(profile.CurrentMissionIndices, (std::array<std::int32_t, 3>{-1, -1, -1}));
    for (const auto critter : profile.activeCritters) {
        EXPECT_EQ(critter, game::Critter::None);
    }
    EXPECT_EQ(profile.activeCharacter, game::PlayableCharacter::Tuskar);
    EXPECT_EQ(profile.equippedHat, game::Hat::None);
    EXPECT_EQ(profile.playerStats, game::Stats{});
}

TEST(PlayerManagerTest, InstanceIsNeverEmptyAndIsReplacedAsAWhole) {
    PlayerManager::SetInstance(nullptr);
    PlayerManager::Instance().CoinCount = 42;
    auto loaded = std::make_shared<PlayerManager>();
    loaded->CoinCount = 7;
    PlayerManager::SetInstance(loaded);
    EXPECT_EQ(&PlayerManager::Instance(), loaded.get());
    EXPECT_EQ(PlayerManager::PlayerStats().TotalRows, 0);
    PlayerManager::SetInstance(nullptr);
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 0u);
}

TEST(PlayerManagerTest, TotalHeightAddsThePreviousMapsToTheCurrentOne) {
    PlayerManager::previousMapsHeightTravelled = 30;
    PlayerManager::currentMapHeight = 10;
    EXPECT_EQ(PlayerManager::TotalHeight(), 40u);
    PlayerManager::previousMapsHeightTravelled = 0;
    PlayerManager::currentMapHeight = 0;
}

TEST(PlayerManagerTest, AHandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    Probe probe;
    PlayerManager::OnPlayerFall.Add(&probe, &Probe::OnAction);
    PlayerManager::OnPlayerFall.Add(&probe, &Probe::OnAction);
    PlayerManager::OnPlayerFall.Raise();
    EXPECT_EQ(probe.calls, 2);
    PlayerManager::OnPlayerFall.Remove(&probe, &Probe::OnAction);
    PlayerManager::OnPlayerFall.Raise();
    EXPECT_EQ(probe.calls, 3);
    PlayerManager::OnPlayerFall.Remove(&probe, &Probe::OnAction);
    EXPECT_FALSE(PlayerManager::OnPlayerFall.Remove(&probe, &Probe::OnAction));
    PlayerManager::OnPlayerFall.Raise();
    EXPECT_EQ(probe.calls, 3);
}

TEST(PlayerManagerTest, DeathAndNutPickupAreRaisedThroughTheirInvokers) {
    std::vector<std::string> heard;
    Probe owner;
    PlayerManager::OnPlayerDeath.AddCallback(&owner, [&](game::DeathType type) {
        heard.push_back("death " + std::to_string(static_cast<int>(type)));
    });
    PlayerManager::OnSingleNutPickup.AddCallback(
        &owner, [&](bool mantis) { heard.push_back(mantis ? "mantis nut" : "nut"); });
    PlayerManager::InvokeOnPlayerDeath(game::DeathType::Mine);
    PlayerManager::DoNutPickupEvent(true);
    PlayerManager::DoNutPickupEvent(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"death 7", "mantis nut", "nut"}));
    PlayerManager::OnPlayerDeath.RemoveAll(&owner);
    PlayerManager::OnSingleNutPickup.RemoveAll(&owner);
}

// Every event of the profile, with whether ResetEvents keeps its handlers.
struct EventCase {
    std::string name;
    bool kept;
    std::function<void(const void*)> add;
    std::function<std::size_t()> count;
    std::function<void(const void*)> removeAll;
};

template <class E> EventCase Case(std::string name, bool kept, E& event) {
    return {std::move(name), kept, [&event](const void* owner) { event.AddCallback(owner, {}); },
            [&event] { return event.Count(); }, [&event](const void* owner) { event.RemoveAll(owner); }};
}

std::vector<EventCase> AllEvents() {
    using P = PlayerManager;
    return {
        Case("OnCoinChange", false, P::OnCoinChange),
        Case("OnStarChange", false, P::OnStarChange),
        Case("OnKeyChange", false, P::OnKeyChange),
        Case("OnSingleNutPickup", false, P::OnSingleNutPickup),
        Case("OnMissionComplete", true, P::OnMissionComplete),
        Case("OnHeightChange", false, P::OnHeightChange),
        Case("OnTutorialHeightChange", false, P::OnTutorialHeightChange),
        Case("OnPlayerDeath", false, P::OnPlayerDeath),
        Case("OnPlayerCharacterChange", true, P::OnPlayerCharacterChange),
        Case("OnPlayerUnlocked", true, P::OnPlayerUnlocked),
        Case("OnHatChange", true, P::OnHatChange),
        Case("OnHatUnlocked", true, P::OnHatUnlocked),
        Case("OnTreasureUnlocked", true, P::OnTreasureUnlocked),
        Case("OnBlockBreak", false, P::OnBlockBreak),
        Case("OnTurretBreak", false, P::OnTurretBreak),
        Case("OnCrystalBreak", false, P::OnCrystalBreak),
        Case("OnCrateBreak", false, P::OnCrateBreak),
        Case("OnElevatorTaken", false, P::OnElevatorTaken),
        Case("OnSecretRoomEntered", false, P::OnSecretRoomEntered),
        Case("OnPortalTaken", false, P::OnPortalTaken),
        Case("OnZapkinTurretHack", false, P::OnZapkinTurretHack),
        Case("OnInkSlideEnd", false, P::OnInkSlideEnd),
        Case("OnMantisMoveEnd", false, P::OnMantisMoveEnd),
        Case("OnPlayerFall", false, P::OnPlayerFall),
        Case("OnPlayerLand", false, P::OnPlayerLand),
        Case("OnPlayerSlide", false, P::OnPlayerSlide),
        Case("OnPlayerSlimeDodge", false, P::OnPlayerSlimeDodge),
        Case("OnButtSlamEnemiesKilled", false, P::OnButtSlamEnemiesKilled),
        Case("OnCritterGet", false, P::OnCritterGet),
        Case("OnCritterSlotUnlock", true, P::OnCritterSlotUnlock),
    };
}

TEST(PlayerManagerTest, ResetEventsEmptiesTwentyThreeListsAndKeepsSeven) {
    const auto events = AllEvents();
    ASSERT_EQ(events.size(), 30u);
    const int owner = 0;
    for (const auto& e : events) {
        e.add(&owner);
    }
    PlayerManager::ResetEvents();
    int kept = 0;
    for (const auto& e : events) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.count(), e.kept ? 1u : 0u);
        kept += e.kept ? 1 : 0;
        e.removeAll(&owner);
    }
    EXPECT_EQ(kept, 7);
}

} // namespace
