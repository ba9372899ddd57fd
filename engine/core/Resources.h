#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

// A typed registry of records by path, per app; "/" and "\" in a path are the same. Content registers its
// records (templates, tables, texts) when the app starts; there are no asset files.
class Resources {
public:
    template <class T> static void Register(std::string_view path, std::shared_ptr<T> value) {
        RegisterErased(path, typeid(T), std::shared_ptr<void>(std::move(value)));
    }

    // The record of that type at that path; none (and one log line per path) when missing.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T), true));
    }
    template <class T> static bool Exists(std::string_view path) {
        return LoadErased(path, typeid(T), false) != nullptr;
    }

    static bool Remove(std::string_view path);
    static void Clear();
    static std::string NormalizePath(std::string_view path);
    // Drops the assets nothing references any more. Records are made in code and cost nothing unused, so
    // this only logs, at debug level.
    static void UnloadUnusedAssets();

private:
    static void RegisterErased(std::string_view path, std::type_index type, std::shared_ptr<void> value);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type, bool logMissing);
};

} // namespace engine
