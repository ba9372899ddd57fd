#pragma once

#include "game/player/PlayerTypes.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

// Kinds that count one kind of event over the whole career: nothing resets their counters.
namespace game {

class TotalBlocksCrushedMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalBlocksCrushedMission";
    explicit TotalBlocksCrushedMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalBlocksCrushed >= goalCrushes; }
    float PercentComplete() const override { return CountedPercent(totalBlocksCrushed, goalCrushes); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalBlocksCrushed, goalCrushes);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleBlockBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t totalBlocksCrushed = 0;
    std::uint32_t goalCrushes = 0;
};

// Counts the rows gained above the highest run score seen since it subscribed.
class TotalClimbHeightMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalClimbHeightMission";
    explicit TotalClimbHeightMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalClimbHeight >= goalHeight; }
    float PercentComplete() const override { return CountedPercent(totalClimbHeight, goalHeight); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalClimbHeight, goalHeight);
    }
    // Remembers the run score first, also when complete, so rows already climbed are not counted again.
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleHeightChange(std::uint32_t value);
    static MissionRecordKind RecordKind();

    std::uint32_t totalClimbHeight = 0;
    std::uint32_t currentAreaMaxClimbHeight = 0;
    std::uint32_t goalHeight = 0;
};

// Every coin reported one by one; the base of the pirate-hat kind and never in the roster itself.
class TotalCoinsMission : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalCoinsMission";
    explicit TotalCoinsMission(std::string name = {}, std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalCoins >= goalCoins; }
    float PercentComplete() const override { return CountedPercent(totalCoins, goalCoins); }
    std::string FormattedCompletion() const override { return CountedCompletion(totalCoins, goalCoins); }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    // Attached as it is, so the override of the object's class hears the coins.
    virtual void onSingleNutPickup(bool isMantisPickup);
    static MissionRecordKind RecordKind();

    std::uint32_t totalCoins = 0;
    std::uint32_t goalCoins = 0;
};

// Coins picked up while the Pirate3Point hat is worn.
class TotalCoinsWearingPirateHatMission final : public TotalCoinsMission {
public:
    static constexpr std::string_view ClassName = "TotalCoinsWearingPirateHatMission";
    explicit TotalCoinsWearingPirateHatMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    void onSingleNutPickup(bool isMantisPickup) override;
    static MissionRecordKind RecordKind();
};

class TotalCratesMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalCratesMission";
    explicit TotalCratesMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalCratesCrushed >= goalCrushes; }
    float PercentComplete() const override { return CountedPercent(totalCratesCrushed, goalCrushes); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalCratesCrushed, goalCrushes);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleCrateBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t totalCratesCrushed = 0;
    std::uint32_t goalCrushes = 0;
};

class TotalElevatorsMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalElevatorsMission";
    explicit TotalElevatorsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalElevators >= goalElevators; }
    float PercentComplete() const override { return CountedPercent(totalElevators, goalElevators); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalElevators, goalElevators);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleElevatorTaken();
    static MissionRecordKind RecordKind();

    std::uint32_t totalElevators = 0;
    std::uint32_t goalElevators = 0;
};

// The singular text for a goal of one room.
class TotalSecretRoomsMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalSecretRoomsMission";
    explicit TotalSecretRoomsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalSecretRooms >= goalSecretRooms; }
    float PercentComplete() const override { return CountedPercent(totalSecretRooms, goalSecretRooms); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalSecretRooms, goalSecretRooms);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleSecretRoomEnetered();
    static MissionRecordKind RecordKind();

    std::uint32_t totalSecretRooms = 0;
    std::uint32_t goalSecretRooms = 0;
};

class TotalSlimeDodgesMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalSlimeDodgesMission";
    explicit TotalSlimeDodgesMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalSlimeDodges >= goalSlimeDodges; }
    float PercentComplete() const override { return CountedPercent(totalSlimeDodges, goalSlimeDodges); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalSlimeDodges, goalSlimeDodges);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandlePlayerSlimeDodge();
    static MissionRecordKind RecordKind();

    std::uint32_t totalSlimeDodges = 0;
    std::uint32_t goalSlimeDodges = 0;
};

// Ground enemies killed by the player; other causes of death are ignored.
class TotalToadKillsMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalToadKillsMission";
    explicit TotalToadKillsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalToadsKilled >= goalKills; }
    float PercentComplete() const override { return CountedPercent(totalToadsKilled, goalKills); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalToadsKilled, goalKills);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleToadDeath(DeathType deathType);
    static MissionRecordKind RecordKind();

    std::uint32_t totalToadsKilled = 0;
    std::uint32_t goalKills = 0;
};

class TotalTurretKillsMission final : public Mission {
public:
    static constexpr std::string_view ClassName = "TotalTurretKillsMission";
    explicit TotalTurretKillsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return totalTurretKills >= goalTurretKills; }
    float PercentComplete() const override { return CountedPercent(totalTurretKills, goalTurretKills); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(totalTurretKills, goalTurretKills);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void HandleTurretBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t totalTurretKills = 0;
    std::uint32_t goalTurretKills = 0;
};

} // namespace game
