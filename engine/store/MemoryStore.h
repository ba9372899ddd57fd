#pragma once

#include "engine/store/KeyValueStore.h"

#include <map>
#include <string>

namespace engine {

// The values of a store, one map per kind; a key lives in at most one of them.
struct StoreContents {
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;

    bool operator==(const StoreContents&) const = default;
};

// A store kept in memory only; Save() succeeds and writes nothing.
class MemoryStore : public KeyValueStore {
public:
    MemoryStore() = default;
    explicit MemoryStore(StoreContents contents) : contents_(std::move(contents)) {}

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

    bool Save() override { return true; }

    const StoreContents& Contents() const { return contents_; }

protected:
    void ReplaceContents(StoreContents contents) { contents_ = std::move(contents); }

private:
    StoreContents contents_;
};

} // namespace engine
