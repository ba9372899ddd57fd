#include "engine/core/Resources.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/detail/Engine.h"

#include <algorithm>

namespace engine {

std::string Resources::NormalizePath(std::string_view path) {
    std::string normal(path);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    return normal;
}

void Resources::RegisterErased(std::string_view path, std::type_index type, std::shared_ptr<void> value) {
    detail::Engine& engine = detail::CurrentEngine();
    const std::string key = NormalizePath(path);
    auto& entries = engine.resources[key];
    engine.missingResources.erase(key);
    for (auto& entry : entries) {
        if (entry.type == type) {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push_back({type, std::move(value)});
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type, bool logMissing) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    const std::string key = NormalizePath(path);
    if (auto found = engine->resources.find(key); found != engine->resources.end()) {
        for (const auto& entry : found->second) {
            if (entry.type == type) {
                return entry.value;
            }
        }
    }
    if (logMissing && engine->missingResources.insert(key).second) {
        Log::Warning(Format("Resource '{0}' was not found", key));
    }
    return nullptr;
}

bool Resources::Remove(std::string_view path) {
    detail::Engine* engine = detail::CurrentEngineOrNull();
    return engine != nullptr && engine->resources.erase(NormalizePath(path)) > 0;
}

void Resources::Clear() {
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->resources.clear();
        engine->missingResources.clear();
    }
}

void Resources::UnloadUnusedAssets() {
    Log::Debug("Unloading unused assets");
}

} // namespace engine
