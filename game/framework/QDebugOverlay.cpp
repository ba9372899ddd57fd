#include "game/framework/QDebugOverlay.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/EnumUtilities.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/framework/QRoutine.h"
#include "game/progression/CatalogueTypes.h"
#include "game/progression/Mission.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QWorldManager.h"

#include <vector>

namespace game {

namespace {

constexpr float MusicStopFade = 0.4f;
constexpr float RestartFade = 0.3f;
constexpr int StarsInABatch = 50;

// The environment choice lists Desert, Forest and Underground in this order.
std::optional<Environment> EnvironmentAt(int index) {
    switch (index) {
    case 0:
        return Environment::Desert;
    case 1:
        return Environment::Forest;
    case 2:
        return Environment::Underground;
    default:
        return std::nullopt;
    }
}

std::optional<int> IndexOf(Environment environment) {
    switch (environment) {
    case Environment::Desert:
        return 0;
    case Environment::Forest:
        return 1;
    case Environment::Underground:
        return 2;
    case Environment::Secret:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void QDebugOverlay::Awake() {
    Instance = this;
}

void QDebugOverlay::Start() {
    if (hideWhenStarted) {
        hideWhenStarted = false;
        gameObject().SetActive(false);
    }
}

void QDebugOverlay::OnDestroy() {
    if (envSwitchDropdown) {
        envSwitchDropdown->onValueChanged.RemoveAllListeners();
    }
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void QDebugOverlay::OnEnable() {
    setCanCallEscapeTrue();
    ShowSwitches();
    AddListenersOnce();
    if (debug) {
        debug->SetText(engine::Format("(debug text) Seed: {0} World: {1}", QWorldManager::DebugSeed,
                                      PlayerManager::World));
    }
}

// Showing the current values must not act on them: a change notice here would restart the run.
void QDebugOverlay::ShowSwitches() {
    const DebugSwitches& switches = QDebugManager::Current();
    const std::pair<engine::Toggle*, bool> shown[] = {
        {invincibleToggle.Get(), switches.PlayerInvincible},
        {disableCreepToggle.Get(), switches.DisableCameraCreep},
        {disableLavaToggle.Get(), switches.DisableLava},
        {forceEnv1CrittersToggle.Get(), QDebugManager::CrittersEverytime},
    };
    for (const auto& [toggle, value] : shown) {
        if (toggle != nullptr) {
            toggle->SetIsOnWithoutNotify(value);
        }
    }
    if (envSwitchDropdown) {
        if (const auto index = IndexOf(EnvironmentManager::Environment)) {
            envSwitchDropdown->SetValueWithoutNotify(*index);
        }
    }
}

// Enabling again must not stack listeners or options; each control gets them once, when it is there.
void QDebugOverlay::AddListenersOnce() {
    const auto jumpToShown = [this](auto) {
        if (envSwitchDropdown) {
            OnJumpEnvDropdownChange(envSwitchDropdown->value());
        }
    };
    if (forceEnv1CrittersToggle && critterListener_ < 0) {
        critterListener_ = forceEnv1CrittersToggle->onValueChanged.AddListener(*this, jumpToShown);
    }
    if (envSwitchDropdown && envListener_ < 0) {
        envListener_ = envSwitchDropdown->onValueChanged.AddListener(*this, jumpToShown);
    }
    if (treasureGiveDropdown && !treasureOptionsAdded_) {
        treasureOptionsAdded_ = true;
        std::vector<std::string> names;
        for (const Treasure treasure : EnumUtilities::GetValues<Treasure>()) {
            names.emplace_back(ToString(treasure));
        }
        treasureGiveDropdown->AddOptions(names);
    }
}

void QDebugOverlay::Close() {
    gameObject().SetActive(false);
}

void QDebugOverlay::Add100Nuts() {
    PlayerManager::AddCoins(100);
}

void QDebugOverlay::Add10000Nuts() {
    PlayerManager::AddCoins(10000);
}

void QDebugOverlay::Add1Star() {
    PlayerManager::AddStar("", std::nullopt);
}

void QDebugOverlay::Add50Star() {
    for (int i = 0; i < StarsInABatch; ++i) {
        Add1Star();
    }
}

void QDebugOverlay::UnlockTreasure() {
    if (!treasureGiveDropdown || treasureGiveDropdown->options().empty()) {
        return;
    }
    const auto& options = treasureGiveDropdown->options();
    const int value = treasureGiveDropdown->value();
    if (value < 0 || value >= static_cast<int>(options.size())) {
        return;
    }
    const auto treasure = ParseTreasure(options[static_cast<std::size_t>(value)].text);
    if (!treasure) {
        engine::Log::Warning(
            engine::Format("Unknown treasure \"{0}\"", options[static_cast<std::size_t>(value)].text));
        return;
    }
    PlayerManager::ForceUnlockTreasure(*treasure);
}

void QDebugOverlay::UnlockCritter(const std::string& critter) {
    const auto parsed = ParseCritter(critter);
    if (!parsed) {
        engine::Log::Warning(engine::Format("Unknown critter \"{0}\"", critter));
        return;
    }
    PlayerManager::UnlockCritter(*parsed);
}

// Slot indices outside 0..2, or a slot without a current mission, do nothing.
void QDebugOverlay::CompleteGoal(int i) {
    auto& profile = PlayerManager::Instance();
    if (i < 0 || i >= static_cast<int>(profile.CurrentMissionIndices.size())) {
        return;
    }
    const std::int32_t index = profile.CurrentMissionIndices[static_cast<std::size_t>(i)];
    if (index < 0 || index >= static_cast<std::int32_t>(profile.MissionList.size())) {
        return;
    }
    if (Mission* mission = profile.MissionList[static_cast<std::size_t>(index)].get()) {
        mission->DEBUG_CompleteMission();
    }
}

void QDebugOverlay::OnInvincibleToggle(bool value) {
    if (QDebugManager* manager = QDebugManager::Instance()) {
        manager->PlayerInvincible = value;
    }
}

void QDebugOverlay::OnDisableCreepToggle(bool value) {
    if (QDebugManager* manager = QDebugManager::Instance()) {
        manager->DisableCameraCreep = value;
    }
}

void QDebugOverlay::OnDisableLavaToggle(bool value) {
    if (QDebugManager* manager = QDebugManager::Instance()) {
        manager->DisableLava = value;
    }
}

void QDebugOverlay::OnForceEnv1CrittersToggle(bool value) {
    QDebugManager::CrittersEverytime = value;
    cleanUpAndRestart();
}

void QDebugOverlay::OnJumpEnvDropdownChange(int index) {
    if (const auto environment = EnvironmentAt(index)) {
        QDebugManager::ForceNextEnvironment = true;
        QDebugManager::EnvToForce = *environment;
    }
    cleanUpAndRestart();
}

void QDebugOverlay::cleanUpAndRestart() {
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->StopMainMusicAndAmbience(MusicStopFade);
        audio->StopSecretMusic(MusicStopFade);
    }
    if (QRoutine* routines = QRoutine::Instance.Get()) {
        routines->StopAllRoutines();
    }
    QEmptySceneGarbageCollector::GoToScene("Gameplay", RestartFade, true);
}

} // namespace game
