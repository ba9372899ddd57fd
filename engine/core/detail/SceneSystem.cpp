/*
 * Keeps scene builders by name and swaps the active scene for a newly built one. Request and
 * RequestAsync put a load into the single pending place, where a later request takes over from an
 * earlier one, and ProcessPending performs it when its frame has come. LoadNow skips that queue.
 * All of them end in Load, which destroys the old scene's objects, runs the builder between
 * BeginConstruction and EndConstruction, and then raises the loaded event.
 */
#include "engine/core/detail/SceneSystem.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace engine::detail {

namespace {

// Names match without regard to case. The casts matter because tolower is undefined for negative
// char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {
    // A first scene exists from the start, so active() has something to return before any load.
    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, "Untitled"));
    active_ = scenes_.back().get();
}

void SceneSystem::Register(std::string name, SceneBuilder builder) {
    if (auto existing = Find(name)) {
        // Replaced in place, because a pending load refers to its builder by index.
        builders_[*existing].second = std::move(builder);
        return;
    }
    builders_.emplace_back(std::move(name), std::move(builder));
}

std::optional<std::size_t> SceneSystem::Find(std::string_view name) const {
    for (std::size_t i = 0; i < builders_.size(); ++i) {
        if (SameName(builders_[i].first, name)) {
            return i;
        }
    }
    return std::nullopt;
}

bool SceneSystem::Exists(std::string_view name) const {
    return Find(name).has_value();
}

Scene& SceneSystem::keptAlive() {
    // Made on first use. Load destroys the objects of the active scene, so those placed here
    // outlive it.
    if (keptAlive_ == nullptr) {
        scenes_.push_back(std::make_unique<Scene>(nextHandle_++, "DontDestroyOnLoad"));
        keptAlive_ = scenes_.back().get();
    }
    return *keptAlive_;
}

void SceneSystem::Queue(std::size_t builder, bool async, std::shared_ptr<AsyncOperation> operation) {
    std::vector<std::shared_ptr<AsyncOperation>> replaced;
    if (pending_) {
        // Operations pile up over several replacements: after async requests for A, B and C, the
        // pending load is C and its list holds the operations of A and B.
        replaced = std::move(pending_->replaced);
        if (pending_->operation) {
            Log::Warning(Format("Scene load of '{0}' replaced by '{1}'", builders_[pending_->builder].first,
                                builders_[builder].first));
            replaced.push_back(std::move(pending_->operation));
        }
    }
    // A request made while a load runs (from a new scene's Awake) waits for the next frame.
    const int frame = engine_.time.frameCount + (loading_ ? 1 : 0);
    // In frame 10 a plain request is ready in frame 10 and an async one in frame 11; made while a
    // load runs, they become 11 and 12.
    pending_ = Pending{builder, frame + (async ? 1 : 0), std::move(operation), std::move(replaced)};
}

void SceneSystem::Request(std::string_view name) {
    const auto builder = Find(name);
    if (!builder) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it is not registered", name));
        return;
    }
    Queue(*builder, false, nullptr);
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    const auto builder = Find(name);
    if (!builder) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it is not registered", name));
        // An unknown name returns a completed operation instead of null, so a caller that waits
        // for it isn't stuck.
        operation->done_ = true;
        operation->progress_ = 1;
        return operation;
    }
    Queue(*builder, true, operation);
    return operation;
}

bool SceneSystem::LoadNow(std::string_view name) {
    const auto builder = Find(name);
    if (!builder) {
        Log::Error(Format("Scene '{0}' couldn't be loaded because it is not registered", name));
        return false;
    }
    Load(*builder);
    return true;
}

void SceneSystem::ProcessPending() {
    if (!pending_) {
        return;
    }
    if (pending_->readyFrame > engine_.time.frameCount) {
        if (pending_->operation) {
            pending_->operation->progress_ = 0.9f;
        }
        return;
    }
    // Taken out before loading, because an Awake in the new scene may queue another request and
    // fill pending_ again.
    const Pending request = std::move(*pending_);
    pending_.reset();
    Load(request.builder);
    if (request.operation) {
        request.operation->done_ = true;
        request.operation->progress_ = 1;
    }
    for (const auto& operation : request.replaced) {
        operation->replaced_ = true;
    }
}

void SceneSystem::Load(std::size_t builder) {
    loading_ = true;
    Scene* old = active_;
    // Destroys asked for earlier are carried out before the scene's remaining objects are torn
    // down.
    engine_.world.RunPendingDestroys();
    engine_.world.DestroyScene(old);
    // The old Scene stays in scenes_ and is just marked as unloaded, so pointers to it remain
    // valid.
    old->loaded_ = false;

    scenes_.push_back(std::make_unique<Scene>(nextHandle_++, builders_[builder].first));
    active_ = scenes_.back().get();
    // Copied, since a builder that registers scenes could replace itself or move the vector while
    // it runs.
    const SceneBuilder build = builders_[builder].second;
    engine_.world.BeginConstruction();
    try {
        build(*active_);
    } catch (const std::exception& e) {
        // A failed build isn't rolled back: what was made so far stays in the active scene and is
        // activated below.
        Log::Error(Format("Scene '{0}' failed while it was built: {1}", active_->name(), e.what()));
    }
    engine_.world.EndConstruction();
    // Hooks run by EndConstruction still count as part of the load, while handlers of the loaded
    // event don't, so a request from a handler isn't pushed to the next frame.
    loading_ = false;
    loaded_.Raise(*active_);
}

} // namespace engine::detail
