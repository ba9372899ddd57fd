#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/detail/RoutineScheduler.h"
#include "engine/core/detail/SceneSystem.h"
#include "engine/core/detail/TimeState.h"
#include "engine/core/detail/World.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::detail {

struct ResourceEntry {
    std::type_index type;
    std::shared_ptr<void> value;
};

struct StepHook {
    int id;
    std::function<void()> run;
    bool removed = false;
};

// The state of one app. Member order is the order of making; it goes in reverse.
class Engine {
public:
    explicit Engine(App& owner);

    App& app;
    TimeState time;
    std::unique_ptr<RandomSource> random;
    std::map<std::string, std::vector<ResourceEntry>, std::less<>> resources;
    std::set<std::string, std::less<>> missingResources;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> systems;
    std::array<std::deque<StepHook>, 4> hooks;
    // The world goes after the routines: stopping a routine touches its owner, and its frame's locals may
    // call back into the world.
    World world;
    RoutineScheduler routines;
    SceneSystem scenes;
    int nextHookId = 1;
    bool inFrame = false;
    bool quitRequested = false;
    bool shutDown = false;

    void RunHooks(FrameStep step);
};

// The engine of the current app; throws when there is none (an engine call before any app exists).
Engine& CurrentEngine();
Engine* CurrentEngineOrNull();

} // namespace engine::detail
