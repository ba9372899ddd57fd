#pragma once

#include "engine/store/KeyValueStore.h"
#include "game/progression/SaveLoadManager.h"

#include <nlohmann/json.hpp>
#include <string>

namespace game {

// The decoded record as JSON for a maintainer: members under their record names, enumerations by name,
// ownership sets as their length and the names they hold.
nlohmann::ordered_json SaveRecordToJson(const SaveLoadManager& record);

// Decodes the record a store holds without changing anything; none with the reason when it cannot be read.
struct StoredRecord {
    std::unique_ptr<SaveLoadManager> record;
    std::string problem;
};
StoredRecord ReadStoredRecord(const engine::KeyValueStore& store);

} // namespace game
