#include "game/progression/SaveRecordJson.h"

#include "engine/store/KeyValueStore.h"
#include "game/framework/Base64.h"
#include "game/framework/Utilities.h"
#include "game/progression/MissionRecords.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveStorage.h"
#include "game/services/AdManager.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

template <class E> Json Owned(const BitArray& bits, int count) {
    Json names = Json::array();
    for (int i = 0; i < std::min(count, bits.Length()); ++i) {
        if (bits.Get(i)) {
            names.push_back(ToString(static_cast<E>(i)));
        }
    }
    return Json{{"length", bits.Length()}, {"owned", std::move(names)}};
}

Json PrimitiveToJson(const nrbf::Primitive& value) {
    return std::visit(
        [](auto v) -> Json {
            if constexpr (std::is_same_v<decltype(v), float> || std::is_same_v<decltype(v), double>) {
                return std::isfinite(v) ? Json(v) : Json(std::to_string(v));
            } else {
                return Json(v);
            }
        },
        value);
}

Json MissionToJson(const Mission& mission) {
    Json json{{"kind", "?"},
              {"Name", mission.Name},
              {"Tier", mission.Tier},
              {"Parameters", mission.Parameters ? Json(*mission.Parameters) : Json(nullptr)},
              {"DEBUG_Complete", mission.DEBUG_Complete}};
    if (const MissionRecordKind* kind = MissionRecords::Find(mission)) {
        json["kind"] = kind->className;
        for (const auto& field : kind->fields) {
            json[field.name] = PrimitiveToJson(field.get(mission));
        }
    }
    return json;
}

Json StatsToJson(const Stats& s) {
    return Json{{"TotalRows", s.TotalRows},
                {"TotalDeathsBySlimeToad", s.TotalDeathsBySlimeToad},
                {"TotalDeathsBySlimeBall", s.TotalDeathsBySlimeBall},
                {"TotalDeathsByLava", s.TotalDeathsByLava},
                {"TotalDeathBySpinningTurret", s.TotalDeathBySpinningTurret},
                {"TotalDeathBy4WayTurret", s.TotalDeathBy4WayTurret},
                {"TotalDeathsByIncoming", s.TotalDeathsByIncoming},
                {"TotalDeathsByMine", s.TotalDeathsByMine},
                {"TotalRuns", s.TotalRuns},
                {"TotalCoins", s.TotalCoins},
                {"TotalKeys", s.TotalKeys},
                {"TotalStars", s.TotalStars},
                {"TotalSecretRoomsEntered", s.TotalSecretRoomsEntered},
                {"TotalSlimeToadsKilled", s.TotalSlimeToadsKilled},
                {"TotalSlimeBallsSlidUnder", s.TotalSlimeBallsSlidUnder}};
}

Json PlayerToJson(const PlayerManager& p) {
    Json treasures = Json::array();
    for (const Treasure treasure : p.UnlockedTreasure) {
        treasures.push_back(ToString(treasure));
    }
    Json missions = Json::array();
    for (const auto& mission : p.MissionList) {
        missions.push_back(mission ? MissionToJson(*mission) : Json(nullptr));
    }
    Json critters = Json::array();
    for (const Critter critter : p.activeCritters) {
        critters.push_back(ToString(critter));
    }
    return Json{
        {"CoinCount", p.CoinCount},
        {"StarCount", p.StarCount},
        {"BestScore", p.BestScore},
        {"HasFinishedTutorial", p.HasFinishedTutorial},
        {"HasSeenMissionTutorial", p.HasSeenMissionTutorial},
        {"HasSeenCritterTutorial", p.HasSeenCritterTutorial},
        {"HasSeenGrumpyBottomTutorial", p.HasSeenGrumpyBottomTutorial},
        {"HasSeenSlideUnderSlimeTutorial", p.HasSeenSlideUnderSlimeTutorial},
        {"HasRepairedTreasureTrove", p.HasRepairedTreasureTrove},
        {"HasRepairedLibrary", p.HasRepairedLibrary},
        {"HasBeenGivenCatchACritterMission", p.HasBeenGivenCatchACritterMission},
        {"DeathBySlimeProjectile", p.DeathBySlimeProjectile},
        {"playerStats", StatsToJson(p.playerStats)},
        {"UnlockedTreasure", std::move(treasures)},
        {"MissionList", std::move(missions)},
        {"CurrentMissionIndices", p.CurrentMissionIndices},
        {"activeCharacter", ToString(p.activeCharacter)},
        {"activeCritters", std::move(critters)},
        {"CritterSlots", p.CritterSlots},
        {"equippedHat", ToString(p.equippedHat)},
        {"UnlockedCharacters", Owned<PlayableCharacter>(p.UnlockedCharacters, PlayableCharacterCount)},
        {"UnlockedCritters", Owned<Critter>(p.UnlockedCritters, CritterCount)},
        {"UnlockedHats", Owned<Hat>(p.UnlockedHats, HatCount)}};
}

Json AdRecordToJson(const AdManager& ad) {
    return Json{{"HasSeenReviveOnce", ad.HasSeenReviveOnce},
                {"AudioDisabledForAds", ad.AudioDisabledForAds},
                {"roundsSinceLastEarnOpportunity", ad.roundsSinceLastEarnOpportunity},
                {"roundsSinceLastReviveOpportunity", ad.roundsSinceLastReviveOpportunity}};
}

} // namespace

nlohmann::ordered_json SaveRecordToJson(const SaveLoadManager& r) {
    Json json = Json::object();
    json["player"] = r.player ? PlayerToJson(*r.player) : Json(nullptr);
    json["adManager"] = r.adManager ? AdRecordToJson(*r.adManager) : Json(nullptr);
    json["muteSfx"] = r.muteSfx;
    json["muteMusic"] = r.muteMusic;
    json["hasSeenAgreement"] = r.hasSeenAgreement;
    json["earnSpinDone"] = r.earnSpinDone;
    json["buySpinDone"] = r.buySpinDone;
    json["desertCleared"] = r.desertCleared;
    json["forestCleared"] = r.forestCleared;
    json["caveCleared"] = r.caveCleared;
    return json;
}

StoredRecord ReadStoredRecord(const engine::KeyValueStore& store) {
    const SaveStorage::Stored stored = SaveStorage::Read(store);
    if (!stored.text) {
        return {nullptr, stored.problem};
    }
    const auto bytes = Base64::Decode(*stored.text);
    if (!bytes) {
        return {nullptr, "the stored text is not Base64"};
    }
    auto decoded = Utilities::ByteArrayToObject<SaveLoadManager>(*bytes);
    return {std::move(decoded.object), decoded.error};
}

} // namespace game
