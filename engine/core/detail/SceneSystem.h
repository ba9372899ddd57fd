#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

class Engine;

class SceneSystem {
public:
    explicit SceneSystem(Engine& engine);

    void Register(std::string name, SceneBuilder builder);
    bool Exists(std::string_view name) const;
    void Request(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestAsync(std::string_view name);
    bool LoadNow(std::string_view name);
    // Step 11: performs a load whose frame has come.
    void ProcessPending();

    Scene& active() { return *active_; }
    Scene& keptAlive();
    Event<Scene&>& loaded() { return loaded_; }
    bool loading() const { return loading_; }

private:
    struct Pending {
        std::size_t builder;
        int readyFrame;
        std::shared_ptr<AsyncOperation> operation;
        std::vector<std::shared_ptr<AsyncOperation>> replaced; // end with this load, without their scene
    };

    std::optional<std::size_t> Find(std::string_view name) const;
    void Queue(std::size_t builder, bool async, std::shared_ptr<AsyncOperation> operation);
    void Load(std::size_t builder);

    Engine& engine_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* keptAlive_ = nullptr;
    std::optional<Pending> pending_;
    Event<Scene&> loaded_;
    int nextHandle_ = 1;
    bool loading_ = false;
};

} // namespace engine::detail
