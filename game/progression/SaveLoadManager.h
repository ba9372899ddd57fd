#pragma once

#include "game/framework/NrbfGraph.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace game {

class AdManager;
class PlayerManager;

// What the worker of an asynchronous save is given and gives back. Each save has its own: the snapshot is
// taken on the main thread when the save starts, so the worker never reads the live profile, and the bytes
// of a save that was stopped meanwhile go nowhere.
class SaveHandOver {
public:
    explicit SaveHandOver(nrbf::Graph snapshot) : snapshot_(std::move(snapshot)) {}

    // The worker's side.
    const nrbf::Graph& Snapshot() const { return snapshot_; }
    void Deliver(std::vector<std::uint8_t> bytes);
    void Fail(std::string error);

    // The main thread's side: none until the worker is finished.
    struct Result {
        std::optional<std::vector<std::uint8_t>> bytes;
        std::string error;
    };
    std::optional<Result> Take();

private:
    const nrbf::Graph snapshot_;
    std::mutex mutex_;
    std::optional<Result> result_;
};

// Runs the asynchronous save one step per frame on the scene's routine runner.
class SaveRoutineHost {
public:
    virtual ~SaveRoutineHost() = default;
    // Whether a routine runner exists in the scene now.
    virtual bool Available() const = 0;
    // Runs step at once and then once per frame until it answers true. When the runner stops the routine
    // before that (stopping all its routines, or its destruction), onStopped is called.
    virtual std::uint64_t Start(std::function<bool()> step, std::function<void()> onStopped) = 0;
    // Stops the routine without calling onStopped.
    virtual void Stop(std::uint64_t id) = 0;
};

// The one record of everything kept between launches, and its save and load.
class SaveLoadManager {
public:
    // A new record: no profile, a new ad record, the audio service's mute flags, every other flag false.
    SaveLoadManager();

    std::shared_ptr<PlayerManager> player;
    std::shared_ptr<AdManager> adManager;
    bool muteSfx = false;
    bool muteMusic = false;
    bool hasSeenAgreement = false;
    bool earnSpinDone = false;
    bool buySpinDone = false;
    bool desertCleared = false;
    bool forestCleared = false;
    bool caveCleared = false;

    // Writes the current state: at once when forced or when no routine runner exists, otherwise spread
    // over frames. A request while another save holds the guard is remembered (one, forced if any was) and
    // runs when the guard clears.
    static void Save(bool force);
    // Stops a spread-out save (its remaining pieces are not written) and saves at once.
    static void SaveImmediateIfSaving();
    // Installs the stored record; a missing or unreadable one is copied aside and replaced by a fresh one.
    // While a save holds the guard it reads nothing and leaves the profile in place.
    static void Load();
    // Wipes the store and starts over with a fresh profile.
    static void SaveDefaultValues();
    // A spread-out save is running.
    static bool Saving();
    // Makes the store persistent (the agreement gate, quitting) without ever writing half a record: a
    // spread-out save still putting pieces in place is finished at once first.
    static void PersistStore();
    // The state of the game as a record, as a save writes it.
    static SaveLoadManager Capture();

    // The data folder followed by "/savedgame.dat"; nothing reads or writes that file.
    static std::filesystem::path FilePath();

    // The asynchronous save's runner; none restores the scene's QRoutine.
    static void SetRoutineHost(std::shared_ptr<SaveRoutineHost> host);
    // The worker that serializes a snapshot; none restores the short-lived worker thread.
    using Worker = std::function<void(std::shared_ptr<SaveHandOver>)>;
    static void SetWorker(Worker worker);
    // Clears the guard, a pending request and a running save without writing anything (tests).
    static void ResetForTesting();
    static bool HasPendingSave();
};

// The record as an MS-NRBF object graph and back. Reading repairs what a profile cannot hold and throws
// nrbf::MappingError for a graph of another shape.
nrbf::Graph ToGraph(const SaveLoadManager& record);
std::unique_ptr<SaveLoadManager> FromGraph(const nrbf::Graph& graph, const SaveLoadManager*);

} // namespace game
