#pragma once

#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

#include <string>

namespace engine {
class Dropdown;
class Text;
class Toggle;
} // namespace engine

namespace game {

// The in-game development panel, opened from the pause screen: it edits a few development switches and
// grants coins, stars, treasures, critters and completed goals.
class QDebugOverlay : public QBaseOverlay {
public:
    static inline engine::Ref<QDebugOverlay> Instance;

    // Set on the scene object.
    engine::Ref<engine::Toggle> invincibleToggle;
    engine::Ref<engine::Toggle> disableCreepToggle;
    engine::Ref<engine::Toggle> disableLavaToggle;
    engine::Ref<engine::Toggle> forceEnv1CrittersToggle;
    engine::Ref<engine::Dropdown> envSwitchDropdown; // Desert, Forest, Underground
    engine::Ref<engine::Text> debug;
    engine::Ref<engine::Dropdown> treasureGiveDropdown;
    // A scene builds the panel awake, so that it publishes itself, and asks it to hide when the scene starts:
    // the pause screen's development button can only open a panel that has woken.
    bool hideWhenStarted = false;

    void Close();
    void Add100Nuts();
    void Add10000Nuts();
    void Add1Star();
    void Add50Star();
    void UnlockTreasure();
    void UnlockCritter(const std::string& critter);
    void CompleteGoal(int i);
    void OnInvincibleToggle(bool value);
    void OnDisableCreepToggle(bool value);
    void OnDisableLavaToggle(bool value);
    void OnForceEnv1CrittersToggle(bool value);
    void OnJumpEnvDropdownChange(int index);
    void cleanUpAndRestart();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    void onEscape() override {}

private:
    void ShowSwitches();
    void AddListenersOnce();

    bool treasureOptionsAdded_ = false;
    int critterListener_ = -1;
    int envListener_ = -1;
};

} // namespace game
