#pragma once

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/MemoryStore.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/Base64.h"
#include "game/framework/BinaryFormatter.h"
#include "game/framework/Utilities.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/SaveStorage.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace save_test {

// A memory store that counts how often it was made persistent and keeps what it last made persistent.
class CountingStore final : public engine::MemoryStore {
public:
    bool Save() override {
        ++saves;
        persisted = Contents();
        return true;
    }
    int saves = 0;
    engine::StoreContents persisted;
};

// The record a store holds, decoded; null when it does not decode.
inline std::unique_ptr<game::SaveLoadManager> DecodeRecord(const engine::KeyValueStore& store) {
    const auto stored = game::SaveStorage::Read(store);
    if (!stored.text) {
        return nullptr;
    }
    const auto bytes = game::Base64::Decode(*stored.text);
    if (!bytes) {
        return nullptr;
    }
    return game::Utilities::ByteArrayToObject<game::SaveLoadManager>(*bytes).object;
}

// A routine runner driven by hand: Frame() runs one step of every routine, StopAll() stops them the way a
// runner that is destroyed would.
class ManualHost final : public game::SaveRoutineHost {
public:
    bool available = true;

    bool Available() const override { return available; }

    std::uint64_t Start(std::function<bool()> step, std::function<void()> onStopped) override {
        const std::uint64_t id = ++next_;
        routines_[id] = {step, std::move(onStopped)};
        if (step()) {
            routines_.erase(id);
        }
        return id;
    }

    void Stop(std::uint64_t id) override { routines_.erase(id); }

    void Frame() {
        std::vector<std::uint64_t> ids;
        for (const auto& [id, routine] : routines_) {
            ids.push_back(id);
        }
        for (const std::uint64_t id : ids) {
            const auto it = routines_.find(id);
            if (it == routines_.end()) {
                continue;
            }
            const auto step = it->second.step;
            if (step()) {
                routines_.erase(id);
            }
        }
    }

    void StopAll() {
        auto stopped = std::move(routines_);
        routines_.clear();
        for (auto& [id, routine] : stopped) {
            routine.onStopped();
        }
    }

    std::size_t Running() const { return routines_.size(); }

private:
    struct Routine {
        std::function<bool()> step;
        std::function<void()> onStopped;
    };
    std::uint64_t next_ = 0;
    std::map<std::uint64_t, Routine> routines_;
};

// A worker that only serializes when the test says so.
class ScriptedWorker {
public:
    game::SaveLoadManager::Worker AsWorker() {
        return [this](std::shared_ptr<game::SaveHandOver> handOver) {
            started.push_back(handOver);
            if (immediate) {
                Deliver(started.size() - 1);
            }
        };
    }
    void Deliver(std::size_t index) {
        started.at(index)->Deliver(game::BinaryFormatter{}.Serialize(started.at(index)->Snapshot()));
    }
    void Fail(std::size_t index, std::string error) { started.at(index)->Fail(std::move(error)); }

    bool immediate = false;
    std::vector<std::shared_ptr<game::SaveHandOver>> started;
};

// A fresh profile, an empty counting store, a data folder of its own and a hand-driven runner and worker.
class SaveTest : public progression_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto counting = std::make_unique<CountingStore>();
        store = counting.get();
        previous_ = engine::Store::Install(std::move(counting));
        // A memory-backed folder where there is one: the kept copies are synced to disk.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        folder = base / ("blockclimb-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(folder);
        engine::Application::SetDataFolder(folder);
        game::SaveLoadManager::ResetForTesting();
        game::SaveLoadManager::SetRoutineHost(host);
        game::SaveLoadManager::SetWorker(worker.AsWorker());
        game::QAudioManager::MusicMuted = false;
        game::QAudioManager::SfxMuted = false;
    }

    void TearDown() override {
        game::SaveLoadManager::ResetForTesting();
        game::SaveLoadManager::SetRoutineHost(nullptr);
        game::SaveLoadManager::SetWorker(nullptr);
        engine::Store::Install(std::move(previous_));
        engine::Application::SetDataFolder({});
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        game::QAudioManager::MusicMuted = false;
        game::QAudioManager::SfxMuted = false;
        ProfileTest::TearDown();
    }

    // The record the store holds now, decoded; null when it does not decode.
    std::unique_ptr<game::SaveLoadManager> StoredRecord() const { return DecodeRecord(*store); }
    // The record of what was last made persistent: what the next launch reads.
    std::unique_ptr<game::SaveLoadManager> PersistedRecord() const {
        return DecodeRecord(engine::MemoryStore(store->persisted));
    }

    std::vector<std::filesystem::path> UnreadableCopies() const {
        std::vector<std::filesystem::path> found;
        if (!std::filesystem::exists(folder)) {
            return found;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("store.unreadable-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Stores a record text as the save writes it.
    void StoreText(const std::string& text) { game::SaveStorage::WriteAll(*store, text); }
    void StoreGraph(const game::nrbf::Graph& graph) {
        StoreText(game::Base64::Encode(game::BinaryFormatter{}.Serialize(graph)));
    }

    engine::ScopedLogCapture capture;
    CountingStore* store = nullptr;
    std::shared_ptr<ManualHost> host = std::make_shared<ManualHost>();
    ScriptedWorker worker;
    std::filesystem::path folder;

private:
    static inline int counter_ = 0;
    std::unique_ptr<engine::KeyValueStore> previous_;
};

} // namespace save_test
