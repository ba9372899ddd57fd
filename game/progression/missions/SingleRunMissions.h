#pragma once

#include "game/player/PlayerTypes.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionRecords.h"

#include <cstdint>
#include <string>
#include <string_view>

// Kinds that count within one run: a fresh run clears the counter, a portal carries it on.
namespace game {

class SingleRunBlocksCrushedMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunBlocksCrushedMission";
    explicit SingleRunBlocksCrushedMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunBlocksCrushed >= goalCrushes; }
    float PercentComplete() const override { return CountedPercent(singleRunBlocksCrushed, goalCrushes); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunBlocksCrushed, goalCrushes);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunBlocksCrushed = 0; }
    void HandleBlockBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunBlocksCrushed = 0;
    std::uint32_t goalCrushes = 0;
};

// The highest run score seen in the run.
class SingleRunClimbHeightMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunClimbHeightMission";
    explicit SingleRunClimbHeightMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunClimbHeight >= goalHeight; }
    float PercentComplete() const override { return CountedPercent(singleRunClimbHeight, goalHeight); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunClimbHeight, goalHeight);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunClimbHeight = 0; }
    void HandleHeightChange(std::uint32_t value);
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunClimbHeight = 0;
    std::uint32_t goalHeight = 0;
};

class SingleRunCoinsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunCoinsMission";
    explicit SingleRunCoinsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunCoins >= goalCoins; }
    float PercentComplete() const override { return CountedPercent(singleRunCoins, goalCoins); }
    std::string FormattedCompletion() const override { return CountedCompletion(singleRunCoins, goalCoins); }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunCoins = 0; }
    void onSingleNutPickup(bool isMantisPickup);
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunCoins = 0;
    std::uint32_t goalCoins = 0;
};

class SingleRunCratesMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunCratesMission";
    explicit SingleRunCratesMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunCratesCrushed >= goalCrushes; }
    float PercentComplete() const override { return CountedPercent(singleRunCratesCrushed, goalCrushes); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunCratesCrushed, goalCrushes);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunCratesCrushed = 0; }
    void HandleCrateBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunCratesCrushed = 0;
    std::uint32_t goalCrushes = 0;
};

class SingleRunCrystalsCrushedMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunCrystalsCrushedMission";
    explicit SingleRunCrystalsCrushedMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunCrystalsCrushed >= goalCrushes; }
    float PercentComplete() const override { return CountedPercent(singleRunCrystalsCrushed, goalCrushes); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunCrystalsCrushed, goalCrushes);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunCrystalsCrushed = 0; }
    void HandleCrystalBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunCrystalsCrushed = 0;
    std::uint32_t goalCrushes = 0;
};

class SingleRunElevatorsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunElevatorsMission";
    explicit SingleRunElevatorsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunElevatorsTaken >= goalElevatorsTaken; }
    float PercentComplete() const override {
        return CountedPercent(singleRunElevatorsTaken, goalElevatorsTaken);
    }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunElevatorsTaken, goalElevatorsTaken);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunElevatorsTaken = 0; }
    void HandleElevatorTaken();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunElevatorsTaken = 0;
    std::uint32_t goalElevatorsTaken = 0;
};

// Portals taken once the first-run tutorial is finished; the singular text for a goal of one.
class SingleRunPortalsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunPortalsMission";
    explicit SingleRunPortalsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunPortalsTaken >= goalPortalsTaken; }
    float PercentComplete() const override { return CountedPercent(singleRunPortalsTaken, goalPortalsTaken); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunPortalsTaken, goalPortalsTaken);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunPortalsTaken = 0; }
    void HandlePortalTaken();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunPortalsTaken = 0;
    std::uint32_t goalPortalsTaken = 0;
};

class SingleRunSecretRoomsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunSecretRoomsMission";
    explicit SingleRunSecretRoomsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunSecretRooms >= goalSecretRooms; }
    float PercentComplete() const override { return CountedPercent(singleRunSecretRooms, goalSecretRooms); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunSecretRooms, goalSecretRooms);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunSecretRooms = 0; }
    void HandleSecretRoomEntered();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunSecretRooms = 0;
    std::uint32_t goalSecretRooms = 0;
};

class SingleRunSlimeDodgesMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunSlimeDodgesMission";
    explicit SingleRunSlimeDodgesMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunSlimesDodged >= goalSlimesDodged; }
    float PercentComplete() const override { return CountedPercent(singleRunSlimesDodged, goalSlimesDodged); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunSlimesDodged, goalSlimesDodged);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunSlimesDodged = 0; }
    void HandlePlayerSlimeDodge();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunSlimesDodged = 0;
    std::uint32_t goalSlimesDodged = 0;
};

// Ground enemies killed by the player in the run.
class SingleRunToadKillsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunToadKillsMission";
    explicit SingleRunToadKillsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunToadKills >= goalToadKills; }
    float PercentComplete() const override { return CountedPercent(singleRunToadKills, goalToadKills); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunToadKills, goalToadKills);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunToadKills = 0; }
    void HandleToadDeath(DeathType deathType);
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunToadKills = 0;
    std::uint32_t goalToadKills = 0;
};

class SingleRunTurretKillsMission final : public Mission, public ISingleRunMission {
public:
    static constexpr std::string_view ClassName = "SingleRunTurretKillsMission";
    explicit SingleRunTurretKillsMission(std::int32_t tier = 0, std::uint32_t goal = 0);

    bool IsComplete() const override { return singleRunTurretKills >= goalTurretKills; }
    float PercentComplete() const override { return CountedPercent(singleRunTurretKills, goalTurretKills); }
    std::string FormattedCompletion() const override {
        return CountedCompletion(singleRunTurretKills, goalTurretKills);
    }
    void SubscribeToEvents() override;
    void UnsubscribeFromEvents() override;
    void Reset() override { singleRunTurretKills = 0; }
    void HandleTurretBreak();
    static MissionRecordKind RecordKind();

    std::uint32_t singleRunTurretKills = 0;
    std::uint32_t goalTurretKills = 0;
};

} // namespace game
