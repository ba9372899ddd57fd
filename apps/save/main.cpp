// blockclimb-save: the maintainer's tool for the profile record of a data folder.
//   blockclimb-save [--data-dir DIR] [--seed S] [--force] new
//                                                     writes a fresh profile record as a first launch does;
//                                                     a profile already there only goes with --force
//   blockclimb-save [--data-dir DIR] dump             prints the decoded record as JSON, or why it fails

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/store/FileStore.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/SaveRecordJson.h"
#include "game/progression/SaveStorage.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::cerr
        << "usage: blockclimb-save [--data-dir DIR] [--seed S] [--force] new|dump\n"
           "  new   write a fresh profile record as a first launch does (--seed S: its mission order);\n"
           "        a profile already in the folder is replaced only with --force, and kept aside\n"
           "  dump  print the decoded record as JSON (exit 1 when it cannot be read)\n";
    return 2;
}

int WriteNew(bool force) {
    engine::Store::Install(engine::FileStore::OpenDefault());
    const game::SaveStorage::Stored held = game::SaveStorage::Read(engine::Store::Current());
    if (held.present) {
        if (!force) {
            std::cerr << "The folder " << engine::Application::DataFolder().string()
                      << " already holds a profile; give --force to replace it (the old one is kept aside)\n";
            return 1;
        }
        const std::string text = held.text ? *held.text : held.salvage;
        if (!text.empty()) {
            const auto kept = game::SaveStorage::KeepAside(text);
            if (!kept) {
                std::cerr << "The old profile could not be kept aside; nothing was replaced\n";
                return 1;
            }
            std::cout << "The old profile record is kept in " << kept->string() << "\n";
        }
    }
    // A first launch: the load finds no record and resets to a fresh one.
    engine::Store::Current().DeleteAll();
    game::SaveLoadManager::Load();
    // Then the launch's mission-list patch, which ends in a forced save of the installed profile.
    game::PlayerManager::PatchMissionList();
    std::cout << "A fresh profile record is in " << engine::Application::DataFolder().string() << "\n";
    return 0;
}

// Reads the store file without moving anything aside: dumping never changes the folder.
int Dump() {
    const auto path = engine::Application::DataFolder() / std::string(engine::FileStore::FileName);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "No store at " << path.string() << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto contents = engine::FileStore::Parse(text.str(), error);
    if (!contents) {
        std::cerr << "The store " << path.string() << " cannot be read: " << error << "\n";
        return 1;
    }
    const engine::MemoryStore store(std::move(*contents));
    const game::StoredRecord stored = game::ReadStoredRecord(store);
    if (!stored.record) {
        std::cerr << "The profile record cannot be read: " << stored.problem << "\n";
        return 1;
    }
    std::cout << game::SaveRecordToJson(*stored.record).dump(2) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string command;
    std::optional<std::uint32_t> seed;
    bool force = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data-dir") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                return Usage();
            }
            engine::Application::SetDataFolder(arguments[++i]);
        } else if (arguments[i] == "--seed") {
            seed = i + 1 < arguments.size() ? engine::Random::ParseSeed(arguments[++i]) : std::nullopt;
            if (!seed) {
                return Usage();
            }
        } else if (arguments[i] == "--force") {
            force = true;
        } else if (command.empty() && (arguments[i] == "new" || arguments[i] == "dump")) {
            command = arguments[i];
        } else {
            return Usage();
        }
    }
    engine::Random::SeedLaunch(seed);
    if (command == "new") {
        return WriteNew(force);
    }
    if (command == "dump") {
        return Dump();
    }
    return Usage();
}
