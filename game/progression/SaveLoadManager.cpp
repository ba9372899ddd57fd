#include "game/progression/SaveLoadManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Background.h"
#include "engine/store/KeyValueStore.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/Base64.h"
#include "game/framework/QRoutine.h"
#include "game/framework/Utilities.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveStorage.h"
#include "game/services/AdManager.h"
#include "game/services/QGameCenterManager.h"

#include <map>

namespace game {

void SaveHandOver::Deliver(std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    result_ = Result{std::move(bytes), {}};
}

void SaveHandOver::Fail(std::string error) {
    std::lock_guard lock(mutex_);
    result_ = Result{std::nullopt, std::move(error)};
}

std::optional<SaveHandOver::Result> SaveHandOver::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(result_, std::nullopt);
}

namespace {

// One asynchronous save: its hand-over with the worker, then its piecewise writer.
struct AsyncRun {
    std::shared_ptr<SaveHandOver> handOver;
    std::optional<PiecewiseWriter> writer;
    std::uint64_t routine = 0;
};

// The asynchronous save on the scene's routine runner, QRoutine.
class QRoutineSaveHost final : public SaveRoutineHost {
public:
    bool Available() const override {
        const QRoutine* runner = QRoutine::Instance.Get();
        return runner != nullptr && runner->gameObject().activeInHierarchy();
    }

    std::uint64_t Start(std::function<bool()> step, std::function<void()> onStopped) override {
        ForgetEnded();
        const std::uint64_t id = ++next_;
        auto notice = std::make_shared<Notice>();
        notice->onStopped = std::move(onStopped);
        QRoutine* runner = QRoutine::Instance.Get();
        Entry& entry = routines_[id];
        entry.runner = runner;
        entry.notice = notice;
        entry.handle = runner->StartRoutine(Steps(std::move(step), notice));
        if (!notice->started) {
            // Refused by the runner: the routine never ran, so it ends here as stopped.
            routines_.erase(id);
            notice->onStopped();
        }
        return id;
    }

    void Stop(std::uint64_t id) override {
        const auto it = routines_.find(id);
        if (it == routines_.end()) {
            return;
        }
        Entry entry = std::move(it->second);
        routines_.erase(it);
        entry.notice->cancelled = true;
        if (QRoutine* runner = entry.runner.Get()) {
            runner->StopRoutine(entry.handle);
        }
    }

private:
    struct Notice {
        std::function<void()> onStopped;
        bool started = false;
        bool finished = false;
        bool cancelled = false;
    };

    // Tells the save when its routine ends before finishing, however the runner stopped it.
    struct EndWatch {
        std::shared_ptr<Notice> notice;
        ~EndWatch() {
            if (notice->finished || notice->cancelled || !notice->onStopped) {
                return;
            }
            // Runs while the runner destroys the routine, where nothing may escape.
            try {
                notice->onStopped();
            } catch (const std::exception& error) {
                engine::Log::Error(engine::Format("Saving after a stopped save failed: {0}", error.what()));
            }
        }
    };

    struct Entry {
        engine::Ref<QRoutine> runner;
        engine::RoutineHandle handle;
        std::shared_ptr<Notice> notice;
    };

    static engine::Routine Steps(std::function<bool()> step, std::shared_ptr<Notice> notice) {
        const EndWatch watch{notice};
        notice->started = true;
        while (!step()) {
            co_await engine::NextFrame{};
        }
        notice->finished = true;
    }

    void ForgetEnded() {
        std::erase_if(routines_, [](const auto& item) {
            return item.second.notice->finished ||
                   (item.second.handle.IsSet() && !item.second.handle.IsRunning());
        });
    }

    std::uint64_t next_ = 0;
    std::map<std::uint64_t, Entry> routines_;
};

struct SaveState {
    // The guard: set while a save or a load is under way.
    bool saveLoadBlocked = false;
    // A request that met the guard; forced when any of the requests was.
    std::optional<bool> pendingForce;
    std::shared_ptr<AsyncRun> running;
    std::shared_ptr<SaveRoutineHost> host = std::make_shared<QRoutineSaveHost>();
    SaveLoadManager::Worker worker;
};

SaveState& State() {
    static SaveState state;
    return state;
}

engine::KeyValueStore& Store() {
    return engine::Store::Current();
}

void SerializeOnThread(std::shared_ptr<SaveHandOver> handOver) {
    engine::Background::Run([handOver] {
        try {
            handOver->Deliver(BinaryFormatter{}.Serialize(handOver->Snapshot()));
        } catch (const std::exception& error) {
            handOver->Fail(error.what());
        }
    });
}

void StartWorker(const std::shared_ptr<SaveHandOver>& handOver) {
    const auto& worker = State().worker;
    if (worker) {
        worker(handOver);
    } else {
        SerializeOnThread(handOver);
    }
}

void RunPendingSave() {
    SaveState& state = State();
    if (!state.pendingForce || state.saveLoadBlocked) {
        return;
    }
    const bool force = *state.pendingForce;
    state.pendingForce.reset();
    SaveLoadManager::Save(force);
}

// Serializes and writes the record within the call; the guard is held by the caller.
void WriteNow(const SaveLoadManager& record) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Utilities::ObjectToByteArray(record);
    } catch (const std::exception& error) {
        engine::Log::Error(engine::Format("The profile record could not be serialized: {0}", error.what()));
        return;
    }
    SaveStorage::WriteAll(Store(), Base64::Encode(bytes));
}

// Ends the running asynchronous save on purpose: its routine stops and nothing it holds is written.
void StopRunningSave() {
    SaveState& state = State();
    if (!state.running) {
        return;
    }
    const auto run = std::exchange(state.running, nullptr);
    if (state.host) {
        state.host->Stop(run->routine);
    }
    state.saveLoadBlocked = false;
}

void FinishRun(const std::shared_ptr<AsyncRun>& run) {
    SaveState& state = State();
    if (state.running == run) {
        state.running.reset();
        state.saveLoadBlocked = false;
    }
    run->handOver.reset();
}

// One frame of an asynchronous save; true when it is over.
bool StepRun(const std::shared_ptr<AsyncRun>& run) {
    if (State().running != run) {
        return true;
    }
    if (!run->writer) {
        const auto result = run->handOver->Take();
        if (!result) {
            return false; // the worker is still at it: look again next frame
        }
        if (!result->bytes) {
            engine::Log::Error(engine::Format(
                "The save worker failed ({0}); the record is saved at once instead", result->error));
            FinishRun(run);
            State().pendingForce.reset();
            SaveLoadManager::Save(true);
            return true;
        }
        run->writer.emplace(Base64::Encode(*result->bytes));
    }
    if (!run->writer->Step(Store())) {
        return false;
    }
    FinishRun(run);
    RunPendingSave();
    return true;
}

// The runner stopped the routine before it finished (all its routines stopped, or it went with its
// scene). The store may hold the new count beside older pieces, so the current state is written whole
// before the stop returns; that write also covers every request that waited on the stopped save.
void OnRunStopped(const std::shared_ptr<AsyncRun>& run) {
    SaveState& state = State();
    if (state.running != run) {
        return;
    }
    FinishRun(run);
    state.pendingForce.reset();
    engine::Log::Warning(
        "A spread-out save was stopped before it finished; the record is saved at once instead");
    SaveLoadManager::Save(true);
}

void StartAsyncSave(const SaveLoadManager& record) {
    SaveState& state = State();
    auto run = std::make_shared<AsyncRun>();
    try {
        run->handOver = std::make_shared<SaveHandOver>(ToGraph(record));
    } catch (const std::exception& error) {
        engine::Log::Error(engine::Format("The profile record could not be serialized: {0}", error.what()));
        state.saveLoadBlocked = false;
        return;
    }
    state.running = run;
    try {
        StartWorker(run->handOver);
    } catch (const std::exception& error) {
        // No thread to be had: the guard must not stay set for good, and the record still gets written.
        engine::Log::Error(engine::Format(
            "The save worker could not start ({0}); the record is saved at once instead", error.what()));
        state.running.reset();
        state.saveLoadBlocked = false;
        SaveLoadManager::Save(true);
        return;
    }
    const std::weak_ptr<AsyncRun> weak = run;
    run->routine = state.host->Start(
        [weak] {
            const auto alive = weak.lock();
            return !alive || StepRun(alive);
        },
        [weak] {
            if (const auto alive = weak.lock()) {
                OnRunStopped(alive);
            }
        });
}

void Install(const SaveLoadManager& record) {
    PlayerManager::SetInstance(record.player);
    AdManager::SetInstance(record.adManager);
    QAudioManager::SfxMuted = record.muteSfx;
    QAudioManager::MusicMuted = record.muteMusic;
    QGameCenterManager::EarnSpinDone = record.earnSpinDone;
    QGameCenterManager::BuySpinDone = record.buySpinDone;
    QGameCenterManager::DesertCleared = record.desertCleared;
    QGameCenterManager::ForestCleared = record.forestCleared;
    QGameCenterManager::CaveCleared = record.caveCleared;
}

// Installs the stored record. A record that cannot be read resets the profile when allowed; false when it
// could not be read and no reset was allowed. While a save holds the guard nothing is read at all: the
// store may hold half of its record, and the profile in memory is newer than anything stored.
bool LoadStored(bool allowReset) {
    SaveState& state = State();
    if (state.saveLoadBlocked) {
        engine::Log::Info("A save is running; the stored profile is not loaded over the current one");
        return true;
    }
    const SaveStorage::Stored stored = SaveStorage::Read(Store());
    std::string problem = stored.problem;
    std::string unreadable = stored.salvage;
    std::unique_ptr<SaveLoadManager> record;
    if (stored.text) {
        unreadable = *stored.text;
        const auto bytes = Base64::Decode(*stored.text);
        if (!bytes) {
            problem = "the stored text is not Base64";
        } else {
            auto decoded = Utilities::ByteArrayToObject<SaveLoadManager>(*bytes);
            record = std::move(decoded.object);
            problem = decoded.error;
        }
    }
    if (!record) {
        if (!allowReset) {
            engine::Log::Error(engine::Format("The fresh profile record cannot be read back: {0}", problem));
            return false;
        }
        if (stored.present) {
            engine::Log::Error(
                engine::Format("The stored profile cannot be read ({0}); starting over", problem));
            if (!unreadable.empty()) {
                SaveStorage::KeepAside(unreadable);
            }
        } else {
            engine::Log::Info("No profile is stored; starting with a fresh one");
        }
        SaveLoadManager::SaveDefaultValues();
        return true;
    }
    state.saveLoadBlocked = true;
    Install(*record);
    state.saveLoadBlocked = false;
    RunPendingSave();
    return true;
}

} // namespace

SaveLoadManager::SaveLoadManager()
    : adManager(std::make_shared<AdManager>()), muteSfx(QAudioManager::SfxMuted),
      muteMusic(QAudioManager::MusicMuted) {}

SaveLoadManager SaveLoadManager::Capture() {
    SaveLoadManager record;
    record.player = PlayerManager::SharedInstance();
    record.adManager = AdManager::SharedInstance();
    record.muteMusic = QAudioManager::MusicMuted;
    record.muteSfx = QAudioManager::SfxMuted;
    record.earnSpinDone = QGameCenterManager::EarnSpinDone;
    record.buySpinDone = QGameCenterManager::BuySpinDone;
    record.desertCleared = QGameCenterManager::DesertCleared;
    record.forestCleared = QGameCenterManager::ForestCleared;
    record.caveCleared = QGameCenterManager::CaveCleared;
    return record;
}

void SaveLoadManager::Save(bool force) {
    SaveState& state = State();
    if (state.saveLoadBlocked) {
        // Written nothing now, lost neither: it runs when the guard clears.
        state.pendingForce = state.pendingForce.value_or(false) || force;
        return;
    }
    state.saveLoadBlocked = true;
    const SaveLoadManager record = Capture();
    if (!force && state.host && state.host->Available()) {
        StartAsyncSave(record);
        return;
    }
    WriteNow(record);
    state.saveLoadBlocked = false;
    RunPendingSave();
}

void SaveLoadManager::SaveImmediateIfSaving() {
    StopRunningSave();
    State().pendingForce.reset();
    Save(true);
}

void SaveLoadManager::Load() {
    LoadStored(true);
}

void SaveLoadManager::SaveDefaultValues() {
    StopRunningSave();
    State().pendingForce.reset();
    const SaveLoadManager fresh;
    Store().DeleteAll();
    WriteNow(fresh);
    if (!LoadStored(false)) {
        engine::Log::Error("Installing a fresh profile directly");
        Install(fresh);
    }
}

bool SaveLoadManager::Saving() {
    return State().running != nullptr;
}

void SaveLoadManager::PersistStore() {
    if (Saving()) {
        SaveImmediateIfSaving(); // its writer persists the store
        return;
    }
    if (!Store().Save()) {
        engine::Log::Error("The store could not be written to disk; it stays in memory");
    }
}

std::filesystem::path SaveLoadManager::FilePath() {
    return engine::Application::DataFolder().string() + "/savedgame.dat";
}

void SaveLoadManager::SetRoutineHost(std::shared_ptr<SaveRoutineHost> host) {
    State().host = host ? std::move(host) : std::make_shared<QRoutineSaveHost>();
}

void SaveLoadManager::SetWorker(Worker worker) {
    State().worker = std::move(worker);
}

void SaveLoadManager::ResetForTesting() {
    SaveState& state = State();
    StopRunningSave();
    state.pendingForce.reset();
    state.saveLoadBlocked = false;
}

bool SaveLoadManager::HasPendingSave() {
    return State().pendingForce.has_value();
}

} // namespace game
