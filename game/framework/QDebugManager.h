#pragma once

#include "engine/core/Component.h"
#include "game/world/Environment.h"

namespace game {

// The development switches, with the defaults every reader sees when no debug manager exists.
struct DebugSwitches {
    int WorldGenSeed = 0;
    bool SkipTutorial = false;
    bool BottomRowItems = false;
    bool BottomRowCritters = false;
    bool DisableCameraCreep = false;
    bool DisableLava = false;
    bool DisableGroundEnemies = false;
    bool DisableProjectiles = false;
    bool EnemiesEverytime = false;
    float ForceTimeScale = 1.0f;
    bool SkipGizmos = false;
    bool GizmosBlocks = false;
    bool GizmosDeadEnds = false;
    bool GizmosItems = false;
    bool GizmosJunctions = false;
    bool GizmosModules = false;
    bool GizmosPatches = false;
    bool LogAgentActions = false;
    bool LogAgentBehaviors = false;
    bool LogAgentBlockFall = false;
    bool LogAgentRoutines = false;
    bool LogDeadEnds = false;
    bool LogWorldGenSeed = false;
    bool LogWorldGenDetails = false;
    bool PlayerInvincible = false;
    bool LogDeathType = false;
};

// The development aid of the gameplay scene. Its switches are set where it is made; without one, every
// switch reads as its default. It takes effect when made, so tests and tools may also hold one directly.
// One made without switches starts from the live one's, so a launcher's switches (its seed) outlast the
// scene's own manager; the one made before takes over again when it goes.
class QDebugManager : public engine::Component, public DebugSwitches {
public:
    QDebugManager();
    explicit QDebugManager(const DebugSwitches& switches);
    ~QDebugManager();
    QDebugManager(const QDebugManager&) = delete;
    QDebugManager& operator=(const QDebugManager&) = delete;

    static QDebugManager* Instance() { return instance_; }
    // The switches of the live debug manager, or the defaults.
    static const DebugSwitches& Current();

    // A wild critter may spawn at every chance.
    static inline bool CrittersEverytime = false;
    // The next environment pick takes EnvToForce and clears this.
    static inline bool ForceNextEnvironment = false;
    static inline Environment EnvToForce = Environment::Forest;

private:
    static inline QDebugManager* instance_ = nullptr;
    QDebugManager* previous_ = nullptr;
};

} // namespace game
