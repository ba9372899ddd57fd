#include "engine/store/MemoryStore.h"

#include <algorithm>

namespace engine {
namespace {

template <class Map> void Erase(Map& map, std::string_view key) {
    if (const auto it = map.find(key); it != map.end()) {
        map.erase(it);
    }
}

template <class Map, class Value> void Assign(Map& map, std::string_view key, Value&& value) {
    if (const auto it = map.find(key); it != map.end()) {
        it->second = std::forward<Value>(value);
        return;
    }
    map.emplace(std::string(key), std::forward<Value>(value));
}

} // namespace

void MemoryStore::SetInt(std::string_view key, int value) {
    Erase(contents_.floats, key);
    Erase(contents_.strings, key);
    Assign(contents_.ints, key, value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    Erase(contents_.ints, key);
    Erase(contents_.strings, key);
    Assign(contents_.floats, key, value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    Erase(contents_.ints, key);
    Erase(contents_.floats, key);
    Assign(contents_.strings, key, std::string(value));
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = contents_.ints.find(key);
    return it == contents_.ints.end() ? defaultValue : it->second;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = contents_.floats.find(key);
    return it == contents_.floats.end() ? defaultValue : it->second;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = contents_.strings.find(key);
    return it == contents_.strings.end() ? std::string(defaultValue) : it->second;
}

bool MemoryStore::HasKey(std::string_view key) const {
    return contents_.ints.contains(key) || contents_.floats.contains(key) || contents_.strings.contains(key);
}

void MemoryStore::DeleteKey(std::string_view key) {
    Erase(contents_.ints, key);
    Erase(contents_.floats, key);
    Erase(contents_.strings, key);
}

void MemoryStore::DeleteAll() {
    contents_ = {};
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(contents_.ints.size() + contents_.floats.size() + contents_.strings.size());
    for (const auto& [key, value] : contents_.ints) {
        keys.push_back(key);
    }
    for (const auto& [key, value] : contents_.floats) {
        keys.push_back(key);
    }
    for (const auto& [key, value] : contents_.strings) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace engine
