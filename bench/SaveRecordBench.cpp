#include "game/framework/Base64.h"
#include "game/framework/Utilities.h"
#include "game/progression/MissionRecords.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/SaveStorage.h"
#include "game/services/AdManager.h"

#include <benchmark/benchmark.h>

namespace {

// Progress in every counter of a mission.
void Progress(game::Mission& mission, std::uint32_t amount) {
    const auto* kind = game::MissionRecords::Find(mission);
    for (const auto& field : kind->fields) {
        if (field.type == game::nrbf::PrimitiveType::UInt32) {
            field.set(mission, game::nrbf::Primitive{amount});
        } else if (field.type == game::nrbf::PrimitiveType::Single) {
            field.set(mission, game::nrbf::Primitive{static_cast<float>(amount) * 0.5f});
        }
    }
}

// A profile some hours into the game: coins, stars, counters, treasures, critters, characters, hats and the
// roster of 48 missions with progress in each.
game::SaveLoadManager PlayedRecord() {
    auto profile = std::make_shared<game::PlayerManager>();
    std::uint32_t amount = 1;
    for (const auto& mission : profile->MissionList) {
        Progress(*mission, amount++);
    }
    profile->CoinCount = 1234;
    profile->StarCount = 31;
    profile->BestScore = 412;
    profile->HasFinishedTutorial = true;
    profile->playerStats.TotalRows = 25000;
    profile->playerStats.TotalRuns = 380;
    profile->playerStats.TotalCoins = 41000;
    for (int i = 0; i < game::TreasureCount; ++i) {
        profile->UnlockedTreasure.push_back(static_cast<game::Treasure>(i));
    }
    for (int i = 0; i < game::PlayableCharacterCount; i += 2) {
        profile->UnlockedCharacters.Set(i, true);
    }
    for (int i = 0; i < game::HatCount; i += 3) {
        profile->UnlockedHats.Set(i, true);
    }
    for (int i = 0; i < game::CritterCount; ++i) {
        profile->UnlockedCritters.Set(i, true);
    }
    profile->CritterSlots = 3;
    profile->activeCritters[0] = game::Critter::Mantis;
    profile->activeCritters[1] = game::Critter::InkEye;
    profile->activeCritters[2] = game::Critter::Shatterflame;
    profile->CurrentMissionIndices = {21, 22, 23};
    game::SaveLoadManager record;
    record.player = std::move(profile);
    return record;
}

void SerializePlayedProfile(benchmark::State& state) {
    const game::SaveLoadManager record = PlayedRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto serialized = game::Utilities::ObjectToByteArray(record);
        bytes = serialized.size();
        benchmark::DoNotOptimize(serialized.data());
    }
    const std::string text = game::Base64::Encode(game::Utilities::ObjectToByteArray(record));
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pieces"] = game::SaveStorage::PieceCount(text.size());
}
BENCHMARK(SerializePlayedProfile)->Unit(benchmark::kMicrosecond);

void DecodePlayedProfile(benchmark::State& state) {
    const auto bytes = game::Utilities::ObjectToByteArray(PlayedRecord());
    for (auto _ : state) {
        auto decoded = game::Utilities::ByteArrayToObject<game::SaveLoadManager>(bytes);
        benchmark::DoNotOptimize(decoded.object.get());
    }
}
BENCHMARK(DecodePlayedProfile)->Unit(benchmark::kMicrosecond);

} // namespace
