#pragma once

#include "game/player/PlayerTypes.h"
#include "game/progression/CatalogueTypes.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

// Kinds that ask for one feat: an act done under a condition, or a streak inside one action.
namespace game {

// A ground enemy killed by the player while the ArmyHelmet hat is worn.
class KillToadWithArmyHelmetMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "KillToadWithArmyHelmetMission";
    explicit KillToadWithArmyHelmetMission(std::int32_t tier = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleToadDeath(DeathType deathType);
    static MissionRecordKind RecordKind();

    bool missionComplete = false;
};

// Any first catch of a critter. Being given this goal also lets the world offer the last wild critter.
class CatchACritterMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "CatchACritterMission";
    explicit CatchACritterMission(std::int32_t tier = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleCritterGet(Critter critter);
    static MissionRecordKind RecordKind();

    bool missionComplete = false;
};

// A turret hacked by the Minotaur aura while playing as PipwickNinja.
class HackTurretAsNinjaPipwickMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "HackTurretAsNinjaPipwickMission";
    explicit HackTurretAsNinjaPipwickMission(std::int32_t tier = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override {}
    void HandleTurretHack();
    static MissionRecordKind RecordKind();

    bool missionComplete = false;
};

// Enough ground enemies killed by one butt slam.
class KillXToadsWithButtSlamMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "KillXToadsWithButtSlamMission";
    explicit KillXToadsWithButtSlamMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleSlamToadsKilled >= goalToadsKilled; }
    float PercentComplete() const override { return DonePercent(IsComplete()); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleSlamToadsKilled = 0; }
    void HandleButtSlamEnemiesKilled(std::uint32_t count);
    static MissionRecordKind RecordKind();

    std::uint32_t goalToadsKilled = 0;
    std::uint32_t singleSlamToadsKilled = 0;
};

// Enough rows fallen in one fall, landing alive.
class FallXBlocksWithoutDyingMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "FallXBlocksWithoutDyingMission";
    explicit FallXBlocksWithoutDyingMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleFallBlocksFallen = 0; }
    // The player falls one row per move, so this counts the rows of the current fall.
    void HandlePlayerFall();
    void HandlePlayerLand();
    static MissionRecordKind RecordKind();

    bool missionComplete = false;
    std::uint32_t goalBlocksFallen = 0;
    std::uint32_t singleFallBlocksFallen = 0;
};

// Enough columns covered in one slide with InkEye, ending alive.
class SlideXBlocksWithoutDyingMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SlideXBlocksWithoutDyingMission";
    explicit SlideXBlocksWithoutDyingMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return missionComplete; }
    float PercentComplete() const override { return DonePercent(missionComplete); }
    std::string FormattedCompletion() const override { return {}; }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override;
    void HandlePlayerSlide();
    void HandlePlayerSlideEnd();
    static MissionRecordKind RecordKind();

    bool missionComplete = false;
    std::uint32_t goalBlocksSlid = 0;
    float slideStartX = 0.0f;
    float singleSlideBlocksSlid = 0.0f;
};

// Enough coins collected by the Mantis aura within one growth of its circle.
class CollectCoinsWithSingleMantisMoveMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "CollectCoinsWithSingleMantisMoveMission";
    explicit CollectCoinsWithSingleMantisMoveMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return mantisMoveCoins >= goalCoins; }
    float PercentComplete() const override { return CountedPercent(mantisMoveCoins, goalCoins); }
    std::string FormattedCompletion() const override { return CountedCompletion(mantisMoveCoins, goalCoins); }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { mantisMoveCoins = 0; }
    void onSingleNutPickup(bool isMantisPickup);
    void HandleMantisMoveEnd();
    static MissionRecordKind RecordKind();

    std::uint32_t mantisMoveCoins = 0;
    std::uint32_t goalCoins = 0;
};

} // namespace game
