#include "../progression/SaveFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QPersistentObject.h"
#include "game/framework/QRoutine.h"
#include "support/Headless.h"

#include <chrono>
#include <thread>

namespace {

using game::PlayerManager;
using game::QDataLoader;
using game::SaveLoadManager;

// A headless app with the save's store, data folder and profile of their own.
class SaveDriverTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        progression_test::ResetProfileState();
        auto counting = std::make_unique<save_test::CountingStore>();
        store = counting.get();
        previous_ = engine::Store::Install(std::move(counting));
        engine::Application::SetDataFolder(Folder());
        SaveLoadManager::ResetForTesting();
        SaveLoadManager::SetRoutineHost(nullptr);
    }

    void TearDown() override {
        SaveLoadManager::ResetForTesting();
        SaveLoadManager::SetWorker(nullptr);
        engine::Store::Install(std::move(previous_));
        engine::Application::SetDataFolder({});
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
        progression_test::ResetProfileState();
    }

    std::uint32_t StoredCoins() const {
        const auto stored = game::SaveStorage::Read(*store);
        const auto bytes = stored.text ? game::Base64::Decode(*stored.text) : std::nullopt;
        const auto record =
            bytes ? game::Utilities::ByteArrayToObject<SaveLoadManager>(*bytes).object : nullptr;
        return record && record->player ? record->player->CoinCount : 0xFFFFFFFFu;
    }

    // What the last persist wrote: what the next launch reads.
    std::uint32_t PersistedCoins() const {
        const auto record = save_test::DecodeRecord(engine::MemoryStore(store->persisted));
        return record && record->player ? record->player->CoinCount : 0xFFFFFFFFu;
    }

    save_test::CountingStore* store = nullptr;

private:
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() /
               ("blockclimb-save-driver-" + std::to_string(::getpid()));
    }

    std::unique_ptr<engine::KeyValueStore> previous_;
};

TEST_F(SaveDriverTest, TheDriverLoadsTheRecordWhenItIsCreated) {
    PlayerManager::Instance().CoinCount = 42;
    SaveLoadManager::Save(true);
    progression_test::ResetProfileState();
    QDataLoader::framesTillSave = 4;

    MakeWith<QDataLoader>("save driver");
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 42u);
    EXPECT_EQ(QDataLoader::framesTillSave, 0);
}

TEST_F(SaveDriverTest, TenRequestsOverThreeFramesMakeOneSaveTenFramesAfterTheFirst) {
    MakeWith<QDataLoader>("save driver");
    const int before = store->saves; // the load of an empty store wrote a fresh record
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < (frame == 0 ? 4 : 3); ++i) {
            QDataLoader::TriggerSave();
        }
        Step();
    }
    Step(6);
    EXPECT_EQ(store->saves, before) << "nine frames after the first request";
    Step();
    EXPECT_EQ(store->saves, before + 1);
    Step(30);
    EXPECT_EQ(store->saves, before + 1);
}

TEST_F(SaveDriverTest, ARequestAfterTheDriversStepArmsANewCountdown) {
    struct LateRequester : engine::Component {
        int frames = 0;
        void Update() override {
            if (++frames == 10) {
                QDataLoader::TriggerSave(); // after the driver's step of this frame
            }
        }
    };
    MakeWith<QDataLoader>("save driver");
    MakeWith<LateRequester>("late");
    const int before = store->saves;
    QDataLoader::TriggerSave();
    Step(10);
    EXPECT_EQ(store->saves, before + 1);
    EXPECT_EQ(QDataLoader::framesTillSave, 10);
    Step(10);
    EXPECT_EQ(store->saves, before + 2);
}

TEST_F(SaveDriverTest, DestroyingTheDriverSavesAtOnceAndCancelsThePendingRequest) {
    auto& driver = MakeWith<QDataLoader>("save driver");
    PlayerManager::Instance().CoinCount = 9;
    QDataLoader::TriggerSave();
    Step(2);
    const int before = store->saves;
    engine::DestroyImmediate(driver.gameObject());
    EXPECT_EQ(store->saves, before + 1);
    EXPECT_EQ(QDataLoader::framesTillSave, 0);
    EXPECT_EQ(StoredCoins(), 9u);
}

TEST_F(SaveDriverTest, OnTheScenesRunnerTheSaveIsSpreadOverFramesWithTheRealWorker) {
    MakeWith<game::QRoutine>("runner");
    PlayerManager::Instance().CoinCount = 321;
    PlayerManager::Instance().UnlockedTreasure = {game::Treasure::KeyRing, game::Treasure::SlimeMoon};
    const int before = store->saves;
    SaveLoadManager::Save(false);
    EXPECT_TRUE(SaveLoadManager::Saving());
    for (int frame = 0; frame < 500 && SaveLoadManager::Saving(); ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        Step();
    }
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(store->saves, before + 1);
    EXPECT_EQ(StoredCoins(), 321u);
}

// The pause screen's restart stops every routine of the runner and a scene change destroys it; either way
// the record that was being written piece by piece is replaced at once by the whole current one.
TEST_F(SaveDriverTest, AStopOrASceneChangeInTheMiddleOfASpreadOutSaveWritesTheWholeRecordAtOnce) {
    save_test::ScriptedWorker worker;
    worker.immediate = true;
    SaveLoadManager::SetWorker(worker.AsWorker());
    LoadScene("Climb", [](engine::Scene&) {});
    auto& runner = MakeWith<game::QRoutine>("runner");
    PlayerManager::Instance().CoinCount = 17;
    SaveLoadManager::Save(true);
    PlayerManager::Instance().UnlockedTreasure = {game::Treasure::KeyRing, game::Treasure::SlimeMoon};

    PlayerManager::Instance().CoinCount = 321;
    SaveLoadManager::Save(false);
    Step(3);
    ASSERT_TRUE(SaveLoadManager::Saving());
    const int before = store->saves;
    runner.StopAllRoutines();
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(store->saves, before + 1);
    EXPECT_EQ(PersistedCoins(), 321u);
    EXPECT_EQ(QDataLoader::framesTillSave, 0);

    PlayerManager::Instance().CoinCount = 654;
    SaveLoadManager::Save(false); // a later save is not blocked
    Step(3);
    ASSERT_TRUE(SaveLoadManager::Saving());
    LoadScene("Next", [](engine::Scene&) {}); // the runner goes with its scene
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(PersistedCoins(), 654u);
    SaveLoadManager::Load();
    EXPECT_EQ(PlayerManager::Instance().CoinCount, 654u);
    EXPECT_EQ(PlayerManager::Instance().UnlockedTreasure.size(), 2u);

    SaveLoadManager::Save(false); // no runner: written at once
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(StoredCoins(), 654u);
}

TEST_F(SaveDriverTest, SaveImmediateIfSavingStopsTheRunnersRoutine) {
    save_test::ScriptedWorker worker;
    worker.immediate = true;
    SaveLoadManager::SetWorker(worker.AsWorker());
    MakeWith<game::QRoutine>("runner");
    SaveLoadManager::Save(false);
    Step();
    SaveLoadManager::SaveImmediateIfSaving();
    EXPECT_FALSE(SaveLoadManager::Saving());
    EXPECT_EQ(QDataLoader::framesTillSave, 0) << "stopped on purpose, so no further save is asked for";
    const auto written = store->Contents();
    Step(20);
    EXPECT_EQ(store->Contents(), written);
}

class PersistentObjectTest : public support::HeadlessTest {
protected:
    void TearDown() override { engine::Resources::Remove("Prefabs/Audio Manager"); }
};

TEST_F(PersistentObjectTest, TheFirstOfTwoSameNamedObjectsInOneLoadStaysAndTheOtherGoes) {
    LoadScene("First", [](engine::Scene&) {
        engine::GameObject::Create("Managers").AddComponent<game::QPersistentObject>();
        engine::GameObject::Create("Managers").AddComponent<game::QPersistentObject>();
    });
    auto objects = engine::GameObject::FindObjectsOfType<game::QPersistentObject>();
    ASSERT_EQ(objects.size(), 2u);
    engine::Ref<game::QPersistentObject> first = objects[0]->isPrimary ? objects[0] : objects[1];
    EXPECT_NE(objects[0]->isPrimary, objects[1]->isPrimary);
    Step(2);
    ASSERT_EQ(engine::GameObject::FindObjectsOfType<game::QPersistentObject>().size(), 1u);
    EXPECT_TRUE(first);

    // It outlives the next scene, whose own copy of the name removes itself.
    LoadScene("Second", [](engine::Scene&) {
        engine::GameObject::Create("Managers").AddComponent<game::QPersistentObject>();
    });
    Step(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::QPersistentObject>().size(), 1u);
}

TEST_F(PersistentObjectTest, AMakerCreatesItsManagerOnceAndRemovesItself) {
    int made = 0;
    engine::Resources::Register(
        "Prefabs/Audio Manager",
        std::make_shared<engine::Template>("Audio Manager", [&made](engine::GameObject& root) {
            ++made;
            root.AddComponent<game::QPersistentObject>();
        }));
    const auto scene = [](engine::Scene&) {
        engine::GameObject::Create("maker").AddComponent<game::QPersistentObjectMaker>("Audio Manager");
    };
    LoadScene("Hub", scene);
    Step(2);
    LoadScene("Gameplay", scene);
    Step(2);
    EXPECT_EQ(made, 1);
    EXPECT_NE(engine::GameObject::Find("Audio Manager(Clone)"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("maker"), nullptr);
}

} // namespace
