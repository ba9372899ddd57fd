#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent key-value store of the game. One key names one value: storing an int under a key that held
// a string replaces the string. A get of a missing key, or of a key that holds another kind, gives the
// default.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Sorted by name.
    virtual std::vector<std::string> Keys() const = 0;

    // Makes the current contents persistent; false when that failed (the previous copy then stays).
    virtual bool Save() = 0;
};

// The store the game uses. A memory store until a front end installs a persistent one.
class Store {
public:
    static KeyValueStore& Current();
    // Returns the store it replaces; a null argument installs a fresh memory store.
    static std::unique_ptr<KeyValueStore> Install(std::unique_ptr<KeyValueStore> store);
};

// Installs a fresh memory store for its lifetime (tests) and puts the previous one back.
class ScopedMemoryStore {
public:
    ScopedMemoryStore();
    ~ScopedMemoryStore();
    ScopedMemoryStore(const ScopedMemoryStore&) = delete;
    ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

    KeyValueStore& store() const { return Store::Current(); }

private:
    std::unique_ptr<KeyValueStore> previous_;
};

} // namespace engine
