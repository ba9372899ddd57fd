#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/FrameworkFixture.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/SaveLoadManager.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Asks to quit from its first Update, as a quit button would.
class QuitButton : public engine::Component {
public:
    explicit QuitButton(std::function<void()> quit) : quit_(std::move(quit)) {}
    void Update() override {
        if (quit_) {
            std::exchange(quit_, {})();
        }
    }

private:
    std::function<void()> quit_;
};

class QuitSavesTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        progression_test::ResetProfileState();
        game::SaveLoadManager::ResetForTesting();
        engine::Application::ClearQuitRequest();
    }
    void TearDown() override {
        engine::Application::ClearQuitRequest();
        game::SaveLoadManager::ResetForTesting();
        progression_test::ResetProfileState();
        FrameworkTest::TearDown();
    }
    engine::ScopedMemoryStore store;
};

TEST_F(QuitSavesTest, ASaveStillDueAtQuitIsWrittenByTheOneShutdown) {
    const std::vector<std::pair<const char*, std::function<void()>>> quits = {
        {"the engine's quit", [] { engine::App::Current()->Quit(); }},
        {"the application's quit", [] { engine::Application::Quit(); }},
    };
    for (const auto& [name, quit] : quits) {
        SCOPED_TRACE(name);
        engine::App session; // each quit ends its own app
        game::content::RegisterPrefabs();
        game::SaveLoadManager::ResetForTesting();
        engine::Store::Current().DeleteAll();
        engine::SceneManager::Register("Hub", [](engine::Scene&) {
            game::content::AddPersistentManagers();
            engine::GameObject::Create("Runner").AddComponent<game::QRoutine>();
        });
        ASSERT_TRUE(session.LoadSceneNow("Hub"));
        session.RunFrames(2, kFrame);
        game::PlayerManager::AddCoins(7);
        game::QDataLoader::TriggerSave();
        ASSERT_GT(game::QDataLoader::framesTillSave, 5) << "the save is still counting down";
        engine::GameObject::Create("Quit").AddComponent<QuitButton>(quit);
        const int before = engine::Time::frameCount();
        session.RunFrames(100, kFrame);
        EXPECT_LE(engine::Time::frameCount() - before, 2) << "the frame loop ended";
        session.Shutdown();

        game::PlayerManager::SetInstance(nullptr);
        game::SaveLoadManager::Load();
        EXPECT_EQ(game::PlayerManager::Instance().CoinCount, 7u) << "no progress is lost at exit";
        engine::Application::ClearQuitRequest();
    }
}

} // namespace
